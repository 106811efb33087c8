// Game time, real time, the time scale, physics steps, and delayed calls by name.

#include "engine/engine.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

#include <fmt/format.h>

#include <cmath>

namespace rr::platform {
namespace {

using testing::Recorder;
using testing::TestEngine;

// The rows run in order on one engine, so each expected time is a running total and a row can't be
// moved or dropped alone. The last one adds 100 * 0.5 = 50 s of game time to 0.35, giving 50.35,
// while real time only goes from 0.5 to 1.0.
TEST(Time, DeltaFollowsTheScaleWhileRealTimeKeepsGoing) {
    TestEngine t;
    struct Step {
        double scale, real;
        double delta, time, unscaled_time;
    };
    const Step steps[] = {
        {1.0, 0.1, 0.1, 0.1, 0.1},      {0.5, 0.1, 0.05, 0.15, 0.2}, {0.0, 0.1, 0.0, 0.15, 0.3},
        {2.0, 0.1, 0.2, 0.35, 0.4},     {-3.0, 0.1, 0.0, 0.35, 0.5},  // negative reads as 0
        {100.0, 0.5, 50.0, 50.35, 1.0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << "scale " << s.scale << " real " << s.real);
        t->set_time_scale(s.scale);
        t->step(s.real);
        EXPECT_NEAR(t->delta_time(), s.delta, 1e-9);
        EXPECT_NEAR(t->unscaled_delta_time(), s.real, 1e-9);
        EXPECT_NEAR(t->time(), s.time, 1e-9);
        EXPECT_NEAR(t->unscaled_time(), s.unscaled_time, 1e-9);
    }
    // Above the ceiling, or not a number: refused, and the scale stays as it was.
    t->set_time_scale(0.5);
    // Starting from 0.5 tells a refusal apart from clamping: a value cut down to the ceiling would
    // read 100, and one treated like a negative would read 0.
    for (double bad : {std::nan(""), double(INFINITY), 1e308, 100.5}) {
        t->set_time_scale(bad);
        EXPECT_EQ(t->time_scale(), 0.5) << bad;
    }
    // The same four values in the same order, spelled as the log message formats them.
    for (const char* bad : {"nan", "inf", "1e+308", "100.5"})
        EXPECT_TRUE(t.logged_error(
            fmt::format("time scale {} ignored: it must be a number from 0 to 100", bad)))
            << bad;
    // The kept scale is also the one in use: a real second moves game time by half a second.
    const double before = t->time();
    t->step(1.0);
    EXPECT_NEAR(t->time(), before + 0.5, 1e-12);
}

// Physics steps are 0.02 s of game time, so the expected count is step * scale / 0.02: 1 s at
// scale 100 is 100 s, or 5000 steps, and 0.001 s at scale 20 is exactly one. A step of given
// length has no limit on physics steps, unlike a frame paced by the real clock.
TEST(Time, AStepAdvancesExactlyItsLengthWithEveryPhysicsStepItCovers) {
    struct Case {
        double step, scale;
        int physics_steps;
    };
    // One frame at 1 or 2 frames per second, at the fastest scale, at 1000 per second.
    for (const Case c :
         {Case{1.0, 1.0, 50}, Case{0.5, 1.0, 25}, Case{1.0, 100.0, 5000}, Case{0.001, 20.0, 1}}) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " scale " << c.scale);
        // A new engine for each case, so no part of a physics step left from one case counts in
        // the next.
        TestEngine t;
        int steps = 0;
        t.scene_with([&](Scene& s) {
            s.create("counter").add_component<Recorder>().actions["fixed_update"] = [&] {
                ++steps;
            };
        });
        t->set_time_scale(c.scale);
        // Leaves out whatever was counted while the scene was set up.
        steps = 0;
        const double before = t->time();
        t->step(c.step);
        EXPECT_NEAR(t->delta_time(), c.step * c.scale, 1e-12);
        EXPECT_NEAR(t->time() - before, c.step * c.scale, 1e-12);
        EXPECT_EQ(steps, c.physics_steps);
    }
}

// A refused step is no frame at all: neither the frame count nor the time moves, which is why both
// are compared exactly. The upper limit itself is allowed, as the test above steps by 1.0.
TEST(Time, AStepOutsideZeroToOneSecondIsRefused) {
    TestEngine t;
    t.frame();
    const auto frames = t->frame_count();
    const double time = t->time();
    for (double bad : {1.5, -0.1, std::nan(""), double(INFINITY)}) t->step(bad);
    EXPECT_EQ(t->frame_count(), frames);
    EXPECT_EQ(t->time(), time);
    EXPECT_TRUE(t.logged_error("frame step of 1.5 s ignored: it must be from 0 to 1 s"));
    // One message for each refused value, NaN and infinity included.
    EXPECT_EQ(t.log().count("frame step of"), 4u);
}

// Frames paced by the real clock (not by a fixed step) take at most 1/3 s of it each.
struct RealClockEngine {
    RealClockEngine() {
        auto c = std::make_unique<ManualRealClock>();
        // The engine takes ownership of the clock, so the plain pointer has to be taken before the
        // move. It is good only while the engine keeps this clock.
        clock = c.get();
        t->set_real_clock(std::move(c));
    }
    void frame(double real_seconds) {
        // The clock moves first, so that the frame finds this much real time gone by.
        clock->advance(real_seconds);
        t->frame();
    }
    TestEngine t;
    ManualRealClock* clock = nullptr;
};

TEST(Time, AHitchOfTheRealClockIsCappedAtAThirdOfASecond) {
    RealClockEngine r;
    // Only game time is capped; the unscaled delta still reports the full 2 s. The time cut off is
    // not made up for: the next frame, below the cap, gets just its own 0.25 s.
    r.frame(2.0);
    EXPECT_NEAR(r.t->delta_time(), 1.0 / 3, 1e-12);
    EXPECT_NEAR(r.t->unscaled_delta_time(), 2.0, 1e-12);
    r.frame(0.25);
    EXPECT_NEAR(r.t->delta_time(), 0.25, 1e-12);
}

// A frame of 1/60 s is shorter than a physics step of 0.02 s, so at scale 1 some frames run none.
// The count is right only if the remainder carries over from frame to frame: 60 frames make 1 s,
// or 50 steps.
TEST(Time, PhysicsStepsCountScaledTimeInFixedSteps) {
    struct Case {
        double scale;
        int steps_per_second;
    };
    for (const Case c : {Case{1.0, 50}, Case{0.5, 25}, Case{0.0, 0}, Case{2.0, 100}}) {
        SCOPED_TRACE(c.scale);
        TestEngine t;
        int steps = 0;
        t.scene_with([&](Scene& s) {
            s.create("counter").add_component<Recorder>().actions["fixed_update"] = [&] {
                ++steps;
            };
        });
        t->set_time_scale(c.scale);
        steps = 0;
        t.run(1.0);  // 60 frames
        EXPECT_EQ(steps, c.steps_per_second);
        EXPECT_NEAR(t->fixed_delta_time(), 0.02, 1e-12);
    }
}

TEST(Time, ARealClockFrameRunsAtMostSeventeenStepsAndDropsTheBacklog) {
    RealClockEngine r;
    int steps = 0;
    r.t.scene_with([&](Scene& s) {
        s.create("counter").add_component<Recorder>().actions["fixed_update"] = [&] { ++steps; };
    });
    // From every phase of the step clock.
    for (double phase = 0.0; phase < 0.02; phase += 0.0025) {
        SCOPED_TRACE(phase);
        r.frame(phase);
        r.t->set_time_scale(10);
        steps = 0;
        // A full second would need 50 steps. The 17 that run cover 0.34 s, the first whole number
        // of steps to reach a third of a second.
        r.frame(0.1);  // a second of game time
        EXPECT_EQ(steps, 17);
        r.t->set_time_scale(1);
        steps = 0;
        // Exactly one step's worth of time. Were the other 33 steps still owed, this frame would
        // run more than one.
        r.frame(0.02);
        EXPECT_EQ(steps, 1) << "the dropped backlog does not come back later";
    }
}

struct Timers : Component {
    std::vector<std::string> calls;
    void called(std::string what) { calls.push_back(std::move(what)); }
};

// An object "obj" under "parent" carrying a Timers component, on 0.02 s frames.
struct TimerScene {
    TimerScene() {
        t.scene_with([&](Scene& s) {
            auto& p = s.create("parent");
            obj = &p.add_child("obj");
            timers = &obj->add_component<Timers>();
        });
    }
    double now() { return t->time(); }
    // At 50 frames per second a frame is as long as a physics step, so delays that are multiples
    // of 0.02 s fall on a frame.
    TestEngine t{{}, 50.0};
    GameObject* obj = nullptr;
    Timers* timers = nullptr;
};

class Delayed : public ::testing::Test, public TimerScene {};

// All cases share one scene, so each must undo its hiding at the end or the next would start
// hidden.
TEST_F(Delayed, AOneShotRunsOnceAfterItsGameTimeDelayEvenWhenHiddenOrDisabled) {
    struct Case {
        const char* what;
        std::function<void(Delayed&)> hide;
    };
    const Case cases[] = {
        {"shown", [](Delayed&) {}},
        {"component disabled", [](Delayed& d) { d.timers->set_enabled(false); }},
        {"object hidden", [](Delayed& d) { d.obj->set_active(false); }},
        {"parent hidden", [](Delayed& d) { d.obj->parent()->set_active(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        timers->calls.clear();
        // The wait below ends 0.03 s early, midway between two frames: it stops at +0.48, where
        // nothing may have run, and the next frame reaches +0.5. Rounding in the summed time can't
        // shift that by a frame.
        double due = now() + 0.5;
        timers->invoke("Tick", 0.5, [this] { timers->called("tick"); });
        EXPECT_TRUE(timers->is_invoking("Tick"));
        c.hide(*this);
        while (now() < due - 0.03) t.frame();
        EXPECT_TRUE(timers->calls.empty());
        t.frame();
        EXPECT_EQ(timers->calls, (std::vector<std::string>{"tick"}));
        EXPECT_FALSE(timers->is_invoking("Tick"));
        t.run(1.0);
        EXPECT_EQ(timers->calls.size(), 1u);
        obj->parent()->set_active(true);
        obj->set_active(true);
        timers->set_enabled(true);
    }
}

TEST_F(Delayed, RepeatingCallsAndCancellingByName) {
    timers->invoke_repeating("Rep", 0.2, 0.1, [this] { timers->called("rep"); });
    timers->invoke_repeating("Other", 0.1, 0.1, [this] { timers->called("other"); });
    t.run(0.55);  // reps at +0.2 .. +0.5, others at +0.1 .. +0.5
    EXPECT_EQ(std::count(timers->calls.begin(), timers->calls.end(), "rep"), 4);
    EXPECT_EQ(std::count(timers->calls.begin(), timers->calls.end(), "other"), 5);

    timers->cancel_invoke("Rep");
    EXPECT_FALSE(timers->is_invoking("Rep"));
    EXPECT_TRUE(timers->is_invoking("Other"));
    timers->calls.clear();
    // Starts and ends between two due times, so the three calls at +0.6, +0.7 and +0.8 are clear
    // of the edges.
    t.run(0.3);
    EXPECT_EQ(std::count(timers->calls.begin(), timers->calls.end(), "rep"), 0);
    EXPECT_EQ(std::count(timers->calls.begin(), timers->calls.end(), "other"), 3);

    timers->invoke("Once", 1.0, [this] { timers->called("once"); });
    // Without a name it drops everything pending on the component, repeating or not.
    timers->cancel_invoke();
    EXPECT_FALSE(timers->is_invoking("Other"));
    EXPECT_FALSE(timers->is_invoking("Once"));
    timers->calls.clear();
    t.run(2.0);
    EXPECT_TRUE(timers->calls.empty());
}

TEST_F(Delayed, ACallMayCancelItselfOrScheduleMore) {
    int n = 0;
    timers->invoke_repeating("Rep", 0.0, 0.02, [&] {
        // After cancelling itself the third call goes on to schedule its 20 as well, hence 3 * 20
        // = 60. The callable still uses its captures then, so it has to outlive its own
        // cancellation until it returns.
        if (++n == 3) timers->cancel_invoke("Rep");
        // Scheduling from inside a call grows the list the engine is walking.
        for (int i = 0; i < 20; ++i)
            timers->invoke("More", 0.04, [this] { timers->called("more"); });
    });
    t.run(0.5);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(timers->calls.size(), 60u);
}

TEST_F(Delayed, TimeScaleZeroHoldsThemBack) {
    timers->invoke("Tick", 0.1, [this] { timers->called("tick"); });
    t->set_time_scale(0);
    t.run(1.0);
    EXPECT_TRUE(timers->calls.empty());
    t->set_time_scale(1);
    // The whole 0.1 s is still to go after the held second; 0.12 s is that plus one frame.
    t.run(0.12);
    EXPECT_EQ(timers->calls.size(), 1u);
}

TEST_F(Delayed, ARepeatingCallNeedsAPositiveRate) {
    // NaN fails every comparison, so the check has to ask for a rate above 0 rather than reject
    // those at or below it.
    for (double rate : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(rate);
        timers->invoke_repeating("Bad", 0.1, rate, [this] { timers->called("bad"); });
        EXPECT_FALSE(timers->is_invoking("Bad"));
    }
    t.run(1.0);
    EXPECT_TRUE(timers->calls.empty());
    EXPECT_EQ(t.log().count("Timers: repeating call \"Bad\" needs a rate above 0"), 3u);
}

TEST(DelayedCalls, DieWithTheirComponent) {
    struct Case {
        const char* what;
        std::function<void(TimerScene&)> end;
    };
    const Case cases[] = {
        {"component destroyed", [](TimerScene& d) { d.t->destroy(*d.timers); }},
        {"object destroyed", [](TimerScene& d) { d.t->destroy(*d.obj); }},
        {"parent destroyed at once",
         [](TimerScene& d) { d.t->destroy_immediate(*d.obj->parent()); }},
        {"scene unloaded", [](TimerScene& d) { d.t->load_scene(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene each time, since every case destroys part of it. After the end only the
        // engine is used, as the object and component pointers may dangle.
        TimerScene d;
        int calls = 0;
        // Due five frames on, which leaves room for an end that takes effect only during the next
        // frame.
        d.timers->invoke("Once", 0.1, [&] { ++calls; });
        d.timers->invoke_repeating("Rep", 0.1, 0.1, [&] { ++calls; });
        c.end(d);
        d.t.run(1.0);
        EXPECT_EQ(calls, 0);
    }
}

}  // namespace
}  // namespace rr::platform
