// Push messaging, the dependency check on its worker thread, and the engine's services.

#include "services/cloud/cloud_services.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "support/engine_fixture.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace rr::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PushMessaging, HandlersHearOnlyWhatArrivesWhileTheyAreSubscribed) {
    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    PushMessaging push("77", &log);
    std::vector<std::string> heard;
    // Messages go to handlers in the order they subscribed, so `a` hears "77" before `b`. The
    // returned id is what a handler is later removed by.
    auto a = push.subscribe_message([&](const PushMessage& m) { heard.push_back("a:" + m.from); });
    auto b = push.subscribe_message([&](const PushMessage& m) { heard.push_back("b:" + m.from); });
    push.receive_message({"77", {}, false});
    push.unsubscribe_message(a);
    // `a` is gone by now, so "78" reaches `b` alone.
    push.receive_message({"78", {}, false});
    push.unsubscribe_message(b);
    push.receive_message({"79", {}, true});  // nobody listens: dropped, never replayed
    EXPECT_THAT(heard, ElementsAre("a:77", "b:77", "b:78"));
    EXPECT_EQ(push.dropped_messages(), 1u);
    EXPECT_TRUE(capture.contains("a message from \"79\" arrived while nothing listens"));
    // The new handler hears "80" but not the dropped "79": messages aren't kept for later
    // subscribers, unlike the token in the next test.
    push.subscribe_message([&](const PushMessage& m) { heard.push_back("c:" + m.from); });
    push.receive_message({"80", {}, false});
    EXPECT_THAT(heard, ElementsAre("a:77", "b:77", "b:78", "c:80"));
}

TEST(PushMessaging, TheTokenReachesLateSubscribersAndAFailingHandlerIsLogged) {
    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    PushMessaging push("77", &log);
    // Arrives before anyone subscribes. The latest token is remembered and handed to a handler as
    // it subscribes, which is how "t1" gets into the list.
    push.receive_token("t1");
    std::vector<std::string> tokens;
    // Subscribed ahead of the recording handler, so a throw that escaped would keep "t2" from
    // reaching the second one.
    push.subscribe_token([](const std::string&) { throw std::runtime_error("broken handler"); });
    auto id = push.subscribe_token([&](const std::string& t) { tokens.push_back(t); });
    push.receive_token("t2");
    EXPECT_THAT(tokens, ElementsAre("t1", "t2"));
    EXPECT_TRUE(capture.contains_error("a token handler failed: broken handler"));
    push.unsubscribe_token(id);
    push.receive_token("t3");
    EXPECT_EQ(tokens.size(), 2u);
}

TEST(PushMessaging, OwnSendersAreTheGamesSenderAndItsTopics) {
    PushMessaging push("1000000001");
    EXPECT_TRUE(push.is_own_sender("1000000001"));
    EXPECT_TRUE(push.is_own_sender("/topics/news"));
    // The bare prefix names no topic and so doesn't count as one.
    EXPECT_FALSE(push.is_own_sender("/topics/"));
    EXPECT_FALSE(push.is_own_sender("1000000002"));
    EXPECT_FALSE(push.is_own_sender(""));
    // With no sender configured, an empty `from` equals the configured id, so plain comparison
    // would wrongly accept it.
    EXPECT_FALSE(PushMessaging("").is_own_sender(""));
}

TEST(DependencyCheck, CompletesOnAWorkerThreadThatSettleWaitsFor) {
    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    DependencyCheck check(DependencyStatus::UpdateRequired, &log);
    // The flag is atomic, but `where` and `got` are plain. They are written before it on the
    // worker and read here only after `settle` has returned.
    std::atomic<bool> done{false};
    std::thread::id where;
    DependencyStatus got = DependencyStatus::Available;
    check.check_async([&](DependencyStatus s) {
        where = std::this_thread::get_id();
        got = s;
        done = true;
    });
    // An exception leaving a thread's function would end the process, so the check has to catch it
    // on the worker and log it.
    check.check_async([](DependencyStatus) { throw std::runtime_error("completion broke"); });
    // Waits for both checks, so the results and the logged failure can be read below without
    // polling.
    check.settle();
    EXPECT_TRUE(done);
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_EQ(got, DependencyStatus::UpdateRequired);
    EXPECT_TRUE(capture.contains_error("completion failed: completion broke"));
    EXPECT_EQ(dependency_status_name(got), "UpdateRequired");
}

TEST(CloudServices, OneSetPerEngineWithCompletionsLandingOnTheGameThread) {
    rr::testing::TestEngine t;
    CloudServices& first = cloud_services(t.engine());
    EXPECT_EQ(&cloud_services(t.engine()), &first);
    ASSERT_NE(first.remote_config, nullptr);
    ASSERT_NE(first.push, nullptr);

    // A component's continuation: posted from the check's thread, run by the next frame.
    auto& holder = t.scene_with([](Scene& s) { s.create("Holder"); });
    auto& marker = holder.roots().front()->add_component<Text>();
    std::thread::id ran_on;
    // `on_game_thread` wraps the continuation: the check's thread merely posts it, and the
    // component is looked up through the `Ref` when the post is run.
    first.dependencies->check_async(
        on_game_thread(t->main_thread(), Ref<Text>(marker), [&](Text& text, DependencyStatus s) {
            ran_on = std::this_thread::get_id();
            text.text = std::string(dependency_status_name(s));
        }));
    // Still empty even if the check has already finished, because the continuation needs a frame
    // to run.
    EXPECT_EQ(marker.text, "");
    t.frame();  // the poll waits for the check and runs what it handed back
    EXPECT_EQ(marker.text, "Available");
    EXPECT_EQ(ran_on, std::this_thread::get_id());

    // Nothing runs for a component that is gone by then.
    bool ran = false;
    first.dependencies->check_async(on_game_thread(t->main_thread(), Ref<Text>(marker),
                                                   [&](Text&, DependencyStatus) { ran = true; }));
    // Destroyed before the next frame, so the posted call finds its `Ref` dead and is dropped.
    // `marker` dangles from here on and must not be used.
    t->destroy_immediate(marker.game_object());
    t.frames(2);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace rr::platform
