// Timed sequences: their waits, starting and stopping by name, and how they end.

#include "engine/engine.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

namespace rr::platform {
namespace {

using testing::Recorder;
using testing::TestEngine;

// Awaits the single wait handed to it and then stores the number of the frame it resumed in. A
// target still at 0 therefore means that the wait has not ended. The awaiter is a by-value
// parameter, so it lives in the coroutine's own frame after the caller's expression is gone.
Sequence one_wait(detail::WaitAwaiter w, std::uint64_t* resumed) {
    co_await std::move(w);
    *resumed = Engine::current().frame_count();
}

// Never ends by itself: *n counts the frames in which it was resumed until something stops it. The
// wait stands before the increment, so starting it counts nothing.
Sequence ticking(int* n) {
    for (;;) {
        co_await next_frame();
        ++*n;
    }
}

// Reports its own destruction. As a local of a sequence that never returns, it shows whether the
// coroutine's frame was really destroyed or merely no longer resumed.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

// One object "obj" under "parent" with a Recorder, on 0.02 s frames.
struct SeqScene {
    // Default member initialisers run before this body, so the engine already exists here and the
    // null initialisers cannot overwrite the pointers stored by the lambda.
    SeqScene() {
        t.scene_with([&](Scene& s) {
            obj = &s.create("parent").add_child("obj");
            rec = &obj->add_component<Recorder>();
        });
    }
    // At 50 frames a second a wait of 0.1 s lasts 5 frames; the frame counts expected in the tests
    // rest on this.
    TestEngine t{{}, 50.0};
    GameObject* obj = nullptr;
    Recorder* rec = nullptr;
};

// Zero, negative, NaN and already true conditions still cost one frame. Only end_of_frame gives 0,
// because the sequence begins in an update and the end of that same frame is yet to come.
TEST(Sequences, EachWaitEndsInALaterFrameExceptEndOfFrame) {
    struct Case {
        const char* what;
        // A factory rather than a ready wait, because the until case needs the starting frame to
        // work out its target, and that is known only once the update runs.
        std::function<detail::WaitAwaiter(std::uint64_t started)> wait;
        std::uint64_t frames_later;
    };
    const Case cases[] = {
        {"wait_seconds(0)", [](auto) { return wait_seconds(0); }, 1},
        {"wait_seconds(-1)", [](auto) { return wait_seconds(-1); }, 1},
        {"wait_seconds(nan)", [](auto) { return wait_seconds(std::nan("")); }, 1},
        {"wait_seconds(0.1)", [](auto) { return wait_seconds(0.1); }, 5},
        {"wait_realtime(0)", [](auto) { return wait_realtime(0); }, 1},
        {"wait_realtime(0.1)", [](auto) { return wait_realtime(0.1); }, 5},
        {"next_frame", [](auto) { return next_frame(); }, 1},
        {"until(true)", [](auto) { return until([] { return true; }); }, 1},
        {"until(3 frames on)",
         [](std::uint64_t f) {
             // f is copied, as the predicate is asked long after this lambda has returned. Begun
             // in frame 1, it is false in frames 2 and 3 and first true in frame 4, three frames
             // on.
             return until([f] { return Engine::current().frame_count() >= f + 3; });
         },
         3},
        {"end_of_frame", [](auto) { return end_of_frame(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeqScene d;
        std::uint64_t started = 0, resumed = 0;
        // Begun in the middle of a frame, in an update.
        d.rec->actions["update"] = [&] {
            // The update runs in each of the ten frames. Without this check every one of them
            // would start another sequence and move the starting frame; 0 stands for not started
            // yet.
            if (started) return;
            started = d.t->frame_count();
            d.rec->start_sequence("s", one_wait(c.wait(started), &resumed));
        };
        d.t.frames(10);
        // If the wait never ended, resumed would still be 0 and the unsigned subtraction would
        // wrap to a huge number, so a lost wait cannot pass for the 0 expected of end_of_frame.
        EXPECT_EQ(resumed - started, c.frames_later);
    }
}

Sequence two_end_of_frames(std::uint64_t* first, std::uint64_t* second) {
    co_await end_of_frame();
    *first = Engine::current().frame_count();
    co_await end_of_frame();  // begun in the end-of-frame phase: the next frame's
    *second = Engine::current().frame_count();
}

// The sequence starts between frames, so its first wait ends with the next frame, began + 1. The
// second wait is begun inside that phase and must not be served by the same pass, which gives
// began + 2.
TEST(Sequences, AnEndOfFrameWaitBegunAtTheEndOfAFrameWaitsForTheNextOne) {
    SeqScene d;
    std::uint64_t first = 0, second = 0;
    d.rec->start_sequence("s", two_end_of_frames(&first, &second));
    std::uint64_t began = d.t->frame_count();
    d.t.frames(3);
    EXPECT_EQ(first, began + 1);
    EXPECT_EQ(second, began + 2);
}

TEST(Sequences, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    SeqScene d;
    std::uint64_t game = 0, real = 0, frame = 0;
    d.rec->start_sequence("game", one_wait(wait_seconds(0.1), &game));
    d.rec->start_sequence("real", one_wait(wait_realtime(0.1), &real));
    d.rec->start_sequence("frame", one_wait(next_frame(), &frame));
    std::uint64_t began = d.t->frame_count();
    d.t->set_time_scale(0);
    // One second is 50 frames, ten times what the 0.1 s waits ask for, so a game-time wait that
    // still counted would have ended well within it.
    d.t.run(1.0);
    EXPECT_EQ(game, 0u);
    EXPECT_EQ(real, began + 5);
    EXPECT_EQ(frame, began + 1);
    EXPECT_TRUE(d.rec->is_sequence_running("game"));
    d.t->set_time_scale(1);
    std::uint64_t resumed_at = d.t->frame_count();
    d.t.run(0.2);
    // None of the 0.1 s passed while time stood still, so the full 5 frames are still owed once
    // the scale is back at 1.
    EXPECT_EQ(game, resumed_at + 5);
}

TEST(Sequences, StartedAndStoppedByName) {
    SeqScene d;
    int a = 0, b1 = 0, b2 = 0;
    d.rec->start_sequence("A", ticking(&a));
    d.rec->start_sequence("B", ticking(&b1));
    // A second start under a name in use adds a sequence and does not replace the first: b1 and b2
    // both reach 5 before the name is stopped.
    d.rec->start_sequence("B", ticking(&b2));
    d.t.frames(3);
    EXPECT_EQ(a, 3);
    d.rec->stop_sequence("A");
    EXPECT_FALSE(d.rec->is_sequence_running("A"));
    EXPECT_TRUE(d.rec->is_sequence_running("B"));
    d.t.frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b1, 5);
    d.rec->stop_sequence("B");  // every sequence of that name
    d.t.frames(2);
    EXPECT_EQ(b1, 5);
    EXPECT_EQ(b2, 5);

    d.rec->start_sequence("C", ticking(&a));
    d.rec->start_sequence("D", ticking(&b1));
    // C and D reuse the counters of sequences already stopped, so totals that stay at 3 and 5 show
    // that neither of them took a step.
    d.rec->stop_all_sequences();
    d.t.frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b1, 5);
    EXPECT_FALSE(d.rec->is_sequence_running("C"));
}

// The same endless count as ticking, with a Flag among its locals so that the caller also learns
// when the frame is destroyed.
Sequence guarded_ticking(int* n, bool* unwound) {
    Flag f{unwound};
    for (;;) {
        co_await next_frame();
        ++*n;
    }
}

TEST(Sequences, EndWithTheirObjectsDeactivationOrTheirComponent) {
    struct Case {
        const char* what;
        std::function<void(SeqScene&)> end;
        bool ends;
        // Two steps are taken before the end action, so 2 means no further step, 3 means one more
        // and 5 means that all three later frames were counted.
        int steps;  // after 3 more frames
    };
    const Case cases[] = {
        {"object hidden", [](SeqScene& d) { d.obj->set_active(false); }, true, 2},
        {"parent hidden", [](SeqScene& d) { d.obj->parent()->set_active(false); }, true, 2},
        // Destroyed at the end of the next frame, after that frame's step.
        {"component destroyed", [](SeqScene& d) { d.t->destroy(*d.rec); }, true, 3},
        {"object destroyed at once", [](SeqScene& d) { d.t->destroy_immediate(*d.obj); }, true, 2},
        // Unloaded at the start of the next frame, before its step.
        {"scene unloaded", [](SeqScene& d) { d.t->load_scene(0); }, true, 2},
        {"component disabled", [](SeqScene& d) { d.rec->set_enabled(false); }, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeqScene d;
        int n = 0;
        bool unwound = false;
        // The raw pointers in d dangle once their objects are destroyed. The Ref tests false then,
        // which lets the checks below skip the cases where there is nothing left to show again.
        Ref<Recorder> rec(d.rec);
        d.rec->start_sequence("tick", guarded_ticking(&n, &unwound));
        d.t.frames(2);
        ASSERT_EQ(n, 2);
        c.end(d);
        d.t.frames(3);
        EXPECT_EQ(n, c.steps);
        if (c.ends) {
            EXPECT_TRUE(unwound) << "the sequence's locals are destroyed";
            // Showing the object again does not bring it back.
            if (rec) {
                // Both objects are switched on because the case may have hidden either one, and
                // the object runs only when its parent is active too.
                d.obj->parent()->set_active(true);
                d.obj->set_active(true);
                int before = n;
                d.t.frames(2);
                EXPECT_EQ(n, before);
                EXPECT_FALSE(rec->is_sequence_running("tick"));
            }
        } else {
            EXPECT_FALSE(unwound);
        }
    }
}

Sequence stops_itself(Recorder* r, std::vector<std::string>* out) {
    out->push_back("before");
    co_await next_frame();
    // The name counts as stopped at once, but the current step is not cut short: the push below
    // still runs with its parameters intact, and the sequence goes no further than its next wait.
    r->stop_sequence("self");
    out->push_back(r->is_sequence_running("self") ? "still running" : "stopped");
    co_await next_frame();
    out->push_back("never");
}

// Hiding the object ends the sequence in the same way as a stop from within: the step that did it
// runs on to its next wait and is not resumed.
Sequence hides_itself(Recorder* r, std::vector<std::string>* out) {
    co_await next_frame();
    r->game_object().set_active(false);
    out->push_back("hid");
    co_await next_frame();
    out->push_back("never");
}

TEST(Sequences, ASequenceCanStopItselfOrHideItsObject) {
    SeqScene d;
    std::vector<std::string> out;
    d.rec->start_sequence("self", stops_itself(d.rec, &out));
    d.t.frames(3);
    EXPECT_EQ(out, (std::vector<std::string>{"before", "stopped"}));

    out.clear();
    d.rec->start_sequence("hide", hides_itself(d.rec, &out));
    d.t.frames(3);
    EXPECT_EQ(out, (std::vector<std::string>{"hid"}));
    EXPECT_FALSE(d.obj->active_self());
}

// Counts before the first wait, so *n tells whether the body was entered at all, apart from the
// failure that follows a frame later.
Sequence fails_later(int* n) {
    ++*n;
    co_await next_frame();
    throw std::runtime_error("the step failed");
}

TEST(Sequences, AnExceptionEndsOnlyThatSequenceAndIsLogged) {
    SeqScene d;
    int n = 0, other = 0;
    d.rec->start_sequence("bad", fails_later(&n));
    d.rec->start_sequence("good", ticking(&other));
    d.t.frames(3);
    EXPECT_EQ(n, 1);
    // "bad" throws when it is first resumed, in the first of the three frames. A full count of 3
    // here shows that the exception did not cut short that frame or the later ones.
    EXPECT_EQ(other, 3);
    EXPECT_FALSE(d.rec->is_sequence_running("bad"));
    EXPECT_TRUE(d.t.logged_error("Recorder.sequence on \"obj\": the step failed"));
}

// The predicate is a named parameter, so until() receives an lvalue, and the original lives in the
// coroutine's frame for as long as the wait does.
Sequence waits_until(std::function<bool()> pred, bool* resumed) {
    co_await until(pred);
    *resumed = true;
}

TEST(Sequences, APredicateThatThrowsEndsItsSequenceAndTheFrameGoesOn) {
    SeqScene d;
    int calls = 0, ticks = 0, late = 0, queued = 0, polls = 0;
    bool resumed = false;
    d.rec->record_frames = false;
    d.rec->actions["late_update"] = [&] { ++late; };
    d.rec->start_sequence("bad", waits_until(
                                     [&] {
                                         // The first call answers false and the second throws, so
                                         // one ordinary frame goes by and the work queued after it
                                         // falls into the frame that fails.
                                         if (++calls == 2) throw std::runtime_error("no answer");
                                         return false;
                                     },
                                     &resumed));
    d.rec->start_sequence("good", ticking(&ticks));
    d.t->add_poller([&] { ++polls; });
    GameObject& doomed = d.obj->parent()->add_child("doomed");
    Ref<GameObject> doomed_ref(doomed);
    d.t.frame();
    ASSERT_EQ(calls, 1);
    // The frame in which the predicate throws runs every later phase.
    d.t->main_thread().post([&] { ++queued; });
    // Destruction is carried out at the end of a frame, so an empty doomed_ref afterwards proves
    // that the failing frame got as far as its last phase.
    d.t->destroy(doomed);
    d.t.frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(d.t.logged_error("Recorder.until on \"obj\": no answer"));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(late, 2);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(polls, 2);
    EXPECT_FALSE(doomed_ref);
    EXPECT_FALSE(d.rec->is_sequence_running("bad"));
    // Later frames run; the sequence is not asked again.
    d.t.frames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(d.t.log().count("no answer"), 1u);
}

// The stop outweighs the answer: although the predicate returns true, the sequence is ended and
// the line after its co_await does not run.
TEST(Sequences, APredicateMayStopItsOwnSequence) {
    SeqScene d;
    bool resumed = false, after_stop = false;
    d.rec->start_sequence("s", waits_until(
                                   [&] {
                                       d.rec->stop_sequence("s");
                                       after_stop = true;  // still running: its frame is kept
                                       return true;
                                   },
                                   &resumed));
    d.t.frames(2);
    EXPECT_TRUE(after_stop);
    EXPECT_FALSE(resumed) << "stopped before it could resume";
    EXPECT_FALSE(d.rec->is_sequence_running("s"));
}

// What until() takes in place inside a co_await: a temporary that owns memory is refused
// (g++ 12 would destroy it twice), a named predicate or one that owns nothing is taken.
template <class F>
concept TakenByUntil = requires(F&& f) {
    // Forwarding keeps the kind of argument: a plain F asks whether until() takes a temporary,
    // while F& asks about a named object.
    until(std::forward<F>(f));
};
// These variables are const, so the assertions strip that to get the type that a lambda written
// directly inside the co_await would have.
inline const auto owns_a_string = [s = std::string("x")] { return s.empty(); };
inline const auto owns_a_reference = [r = Ref<GameObject>()] { return !r; };
inline const auto owns_nothing = [p = static_cast<int*>(nullptr)] { return p == nullptr; };
static_assert(!TakenByUntil<std::remove_cvref_t<decltype(owns_a_string)>>);
static_assert(!TakenByUntil<std::remove_cvref_t<decltype(owns_a_reference)>>);
static_assert(!TakenByUntil<std::function<bool()>>);
static_assert(TakenByUntil<decltype(owns_a_string)&>);
static_assert(TakenByUntil<std::function<bool()>&>);
// Destroying a captured raw pointer does nothing, so a second destruction would be harmless and
// the temporary can be accepted.
static_assert(TakenByUntil<std::remove_cvref_t<decltype(owns_nothing)>>);

// The predicate copies its captured string into *seen each time it is asked, so a capture that was
// damaged or already released would show up in the text compared by the test.
Sequence waits_on_a_name(std::string name, std::string* seen) {
    auto named = [name, seen] {
        *seen = name;
        return Engine::current().frame_count() % 3 == 0;
    };
    co_await until(named);
    *seen += " and resumed";
}

Sequence waits_for_an_object_to_go(Ref<GameObject> target, std::shared_ptr<int> token,
                                   bool* resumed) {
    // The token holds 1, so the wait depends on the target alone. Reading it once the target has
    // gone touches the captured shared memory just before the sequence resumes.
    auto gone = [target, token] { return !target && *token > 0; };
    co_await until(gone);
    *resumed = true;
}

// Under the sanitizers: each capture is copied into the wait once and released once,
// whether the sequence resumes, is stopped or loses its component while it waits.
TEST(Sequences, CapturesThatOwnMemoryAreHeldOnceByTheWait) {
    struct Case {
        const char* what;
        std::function<void(SeqScene&, GameObject& target)> end;
        bool resumes;
    };
    const Case cases[] = {
        {"the wait ends", [](SeqScene& d, GameObject& target) { d.t->destroy(target); }, true},
        {"the sequence is stopped", [](SeqScene& d, GameObject&) { d.rec->stop_sequence("s"); },
         false},
        {"its object is hidden", [](SeqScene& d, GameObject&) { d.obj->set_active(false); }, false},
        {"its object is destroyed at once",
         [](SeqScene& d, GameObject&) { d.t->destroy_immediate(*d.obj); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeqScene d;
        GameObject& target = d.obj->parent()->add_child("target");
        auto token = std::make_shared<int>(1);
        bool resumed = false;
        d.rec->start_sequence("s",
                              waits_for_an_object_to_go(Ref<GameObject>(target), token, &resumed));
        d.t.frames(2);
        EXPECT_GT(token.use_count(), 1) << "the waiting predicate holds its copy";
        c.end(d, target);
        // Two frames are needed for the case that resumes: the target goes at the end of the
        // first, and the predicate can see that only in the second.
        d.t.frames(2);
        EXPECT_EQ(resumed, c.resumes);
        // Only the test's own pointer is left. The sequence's parameter, its local predicate and
        // the copy inside the wait have all let go, whichever way the wait ended.
        EXPECT_EQ(token.use_count(), 1) << "released exactly once";
    }

    SeqScene d;
    const std::string name(64, 'n');  // longer than a short string: it owns heap memory
    std::string seen;
    d.rec->start_sequence("name", waits_on_a_name(name, &seen));
    // Of any three frames in a row one has a number divisible by 3, so four frames are enough for
    // the predicate to come true.
    d.t.frames(4);
    EXPECT_EQ(seen, name + " and resumed");
}

TEST(Sequences, StartingOnAHiddenObjectIsRefusedAndLogged) {
    SeqScene d;
    d.obj->set_active(false);
    int n = 0;
    // Calling the coroutine does not run its body; only an accepted start does. That is why n can
    // stay 0 although fails_later increments it before its first wait.
    d.rec->start_sequence("tick", fails_later(&n));
    d.t.frames(2);
    EXPECT_EQ(n, 0) << "the body never ran";
    EXPECT_FALSE(d.rec->is_sequence_running("tick"));
    EXPECT_TRUE(
        d.t.logged_error("Recorder: sequence \"tick\" couldn't be started because the game object "
                         "\"obj\" is inactive"));
}

TEST(Sequences, AComponentWithNoObjectCannotStartOneAndSaysSo) {
    TestEngine t;
    // The log line begins with this type's name and, unlike the other messages, names no object,
    // since there is none to name.
    struct Loose : Component {};
    Loose loose;  // as a stand-in that belongs to no scene object
    int n = 0;
    loose.start_sequence("tick", ticking(&n));
    t.frames(2);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(loose.is_sequence_running("tick"));
    EXPECT_TRUE(t.logged_error(
        "Loose: sequence \"tick\" couldn't be started because it belongs to no game object"));
}

}  // namespace
}  // namespace rr::platform
