// Push messages: the start-up component's subscriptions for the life of its scene, and
// what it does with each message.

#include "remote/services_initial.hpp"

#include "services/cloud/cloud_services.hpp"
#include "support/engine_fixture.hpp"

#include <gmock/gmock.h>

namespace rr::testing {
namespace {

using platform::PushMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kSender[] = "1000000001";

class ServicesInitialTest : public ::testing::Test {
  protected:
    ServicesInitialTest() {
        platform::cloud_services(t.engine()).push =
            std::make_unique<platform::PushMessaging>(kSender, &t->log());
    }
    platform::PushMessaging& push() { return *platform::cloud_services(t.engine()).push; }

    // A scene holding the component, past the dependency check.
    void start() {
        t.scene_with([](platform::Scene& s) {
            s.create("ServicesInitial").add_component<ServicesInitial>();
        });
        t.frames(2);
    }
    // The lines written from `from` on.
    std::vector<std::string> lines_from(std::size_t from) {
        std::vector<std::string> out;
        auto& lines = t.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    std::vector<std::string> deliver(PushMessage m) {
        std::size_t from = t.log().lines().size();
        push().receive_message(std::move(m));
        return lines_from(from);
    }

    TestEngine t;
};

TEST_F(ServicesInitialTest, AMessageThatOpenedTheGameOpensEachValueAfterItsClick) {
    start();
    auto lines = deliver(
        {kSender, {{"link1", "https://a.example/1"}, {"link2", "https://b.example/2"}}, true});
    EXPECT_THAT(
        lines,
        ElementsAre("Received a new message from: 1000000001",
                    "Received a new message Data Value: std::map<std::string, std::string>::values",
                    "level  Notification_Opened", "Analytics: Open_Notification_Opened",
                    "Received a new message Data Value: https://a.example/1", "level  Click",
                    "Analytics: Open_Click", "open link: https://a.example/1",
                    "Received a new message Data Value: https://b.example/2", "level  Click",
                    "Analytics: Open_Click", "open link: https://b.example/2"));
    EXPECT_THAT(t->app().opened_urls(), ElementsAre("https://a.example/1", "https://b.example/2"));
}

TEST_F(ServicesInitialTest, AMessageReceivedWhilePlayingOpensNothing) {
    start();
    auto lines = deliver(
        {kSender, {{"link1", "https://a.example/1"}, {"link2", "https://b.example/2"}}, false});
    EXPECT_THAT(
        lines,
        ElementsAre("Received a new message from: 1000000001",
                    "Received a new message Data Value: std::map<std::string, std::string>::values",
                    "level  Notification_Received", "Analytics: Open_Notification_Received",
                    "Received a new message Data Value: https://a.example/1",
                    "Received a new message Data Value: https://b.example/2"));
    EXPECT_THAT(t->app().opened_urls(), IsEmpty());
}

TEST_F(ServicesInitialTest, AMessageWithoutDataIsStillRecorded) {
    start();
    auto lines = deliver({kSender, {}, true});
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "Analytics: Open_Notification_Opened");
    EXPECT_THAT(t->app().opened_urls(), IsEmpty());
}

TEST_F(ServicesInitialTest, EveryLineOfTheComponentIsAnError) {
    start();
    push().receive_token("secret-token-value");
    deliver({kSender, {{"k", "https://a.example/"}}, true});
    for (auto& l : t.log().lines()) {
        bool mine =
            l.text.starts_with("ServicesInitial") || l.text.starts_with("Received a new message");
        if (mine) {
            EXPECT_EQ(l.level, platform::LogLevel::Error) << l.text;
        }
    }
    EXPECT_TRUE(t.logged_error("ServicesInitial: starting the cloud services"));
    EXPECT_TRUE(t.logged_error("ServicesInitial: the cloud services are ready"));
    EXPECT_TRUE(t.logged_error("ServicesInitial: received a registration token"));
    EXPECT_FALSE(t.logged("secret-token-value"));
}

TEST_F(ServicesInitialTest, TheTokenOfTheRunReachesALaterSubscriber) {
    push().receive_token("issued-before-the-scene");
    start();
    EXPECT_EQ(t.log().count("ServicesInitial: received a registration token"), 1u);
    EXPECT_FALSE(t.logged("issued-before-the-scene"));
}

TEST_F(ServicesInitialTest, LeavingTheSceneUnsubscribesBoth) {
    start();
    EXPECT_EQ(push().message_handlers(), 1u);
    EXPECT_EQ(push().token_handlers(), 1u);
    t.scene_with([](platform::Scene& s) { s.create("Elsewhere"); });
    EXPECT_EQ(push().message_handlers(), 0u);
    EXPECT_EQ(push().token_handlers(), 0u);
    auto lines = deliver({kSender, {{"k", "https://a.example/"}}, true});
    EXPECT_THAT(lines, ElementsAre("push messaging: a message from \"1000000001\" arrived while "
                                   "nothing listens; it is dropped"));
    EXPECT_THAT(t->app().opened_urls(), IsEmpty());
}

TEST_F(ServicesInitialTest, UnavailableServicesSubscribeNothing) {
    platform::cloud_services(t.engine())
        .dependencies->set_status(platform::DependencyStatus::Disabled);
    start();
    EXPECT_TRUE(t.logged_error("ServicesInitial: the cloud services will not be used"));
    EXPECT_TRUE(t.logged_error(
        "ServicesInitial: could not resolve all cloud-services dependencies: Disabled"));
    EXPECT_FALSE(t.logged("the cloud services are ready"));
    EXPECT_EQ(push().message_handlers(), 0u);
    EXPECT_EQ(push().token_handlers(), 0u);
}

// Every message keeps its log lines and its received or opened record; only the game's own
// sender and its topics may open links.
TEST_F(ServicesInitialTest, EveryMessageIsRecordedAndOnlyTheGamesOwnSenderOpensLinks) {
    struct Case {
        const char* from;
        bool own;
    };
    const Case cases[] = {{"1000000001", true}, {"10000000012", false}, {"100000000", false},
                          {"/topics/x", true},  {"/topics/", false},    {"", false}};
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from \"") + c.from + "\"");
        const std::vector<std::string> urls_before = t->app().opened_urls();
        const std::size_t clicks = t.log().count("Analytics: Open_Click");
        const std::size_t opened = t.log().count("Analytics: Open_Notification_Opened");
        auto lines = deliver({c.from, {{"k", "https://robotrescue.example/k"}}, true});
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], std::string("Received a new message from: ") + c.from);
        EXPECT_EQ(t.log().count("Analytics: Open_Notification_Opened"), opened + 1);
        EXPECT_TRUE(std::find(lines.begin(), lines.end(),
                              "Received a new message Data Value: https://robotrescue.example/k") !=
                    lines.end());
        EXPECT_EQ(t.log().count("Analytics: Open_Click"), clicks + (c.own ? 1 : 0));
        std::vector<std::string> opened_now(t->app().opened_urls().begin() + urls_before.size(),
                                            t->app().opened_urls().end());
        if (c.own) {
            EXPECT_THAT(opened_now, ElementsAre("https://robotrescue.example/k"));
        } else {
            EXPECT_THAT(opened_now, IsEmpty());
            EXPECT_THAT(lines.back(), ::testing::HasSubstr("not this game's sender"));
        }
    }
}

TEST_F(ServicesInitialTest, AFailingLinkSkipsTheRestOfTheValues) {
    class ThrowingOpener : public platform::LinkOpener {
      public:
        void open(const std::string&) override { throw std::runtime_error("no browser"); }
    } opener;
    t->app().set_link_opener(&opener);
    start();
    auto lines =
        deliver({kSender, {{"a", "https://a.example/"}, {"b", "https://b.example/"}}, true});
    EXPECT_EQ(lines.back(), "OnMessageReceived Failed");
    EXPECT_EQ(t.log().count("Received a new message Data Value: https://b.example/"), 0u);
    t->app().set_link_opener(nullptr);
}

}  // namespace
}  // namespace rr::testing
