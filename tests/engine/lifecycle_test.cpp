// Component lifecycle and the order of one frame's phases; failures in callbacks.

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

namespace rr::platform {
namespace {

using testing::Journal;
using testing::record;
using testing::Recorder;
using testing::TestEngine;
using Lines = std::vector<std::string>;

TEST(Lifecycle, SceneLoadActivationHidingAndDestruction) {
    Journal j;
    TestEngine t;
    GameObject *a = nullptr, *h = nullptr;
    t.scene_with([&](Scene& s) {
        a = &s.create("A");
        record(*a, j);
        record(a->add_child("B"), j);
        h = &s.create("H");
        record(*h, j);
        h->set_active(false);
    });
    // Frame 1 (1/60 s: no physics step yet). Every component wakes before any starts.
    EXPECT_EQ(j.take(),
              (Lines{"A:awake", "A:on_enable", "B:awake", "B:on_enable", "A:start", "B:start",
                     "A:update", "B:update", "A:late_update", "B:late_update"}));
    // A physics step is 0.02 s: one frame of 1/60 s, about 0.0167, falls short of it, and two,
    // about 0.033, hold one step but not two.
    t.frame();  // 2/60 s of game time: one physics step
    EXPECT_EQ(j.take(), (Lines{"A:fixed_update", "B:fixed_update", "A:update", "B:update",
                               "A:late_update", "B:late_update"}));

    // A hidden object wakes when first shown; its start waits for the next frame.
    h->set_active(true);
    EXPECT_EQ(j.take(), (Lines{"H:awake", "H:on_enable"}));
    t.frame();
    Lines f3 = j.take();
    ASSERT_FALSE(f3.empty());
    EXPECT_EQ(f3.front(), "H:start");
    EXPECT_EQ(std::count(f3.begin(), f3.end(), "H:update"), 1);

    // Later showings only enable; awake and start happen once.
    h->set_active(false);
    h->set_active(true);
    EXPECT_EQ(j.take(), (Lines{"H:on_disable", "H:on_enable"}));
    t.frame();
    EXPECT_TRUE(j.with(":start").empty());
    EXPECT_TRUE(j.with(":awake").empty());
    j.take();

    // Destruction runs at the end of the frame, children included, after their updates.
    t->destroy(*a);
    t.frame();
    Lines f = j.take();
    Lines tail(f.end() - 4, f.end());
    EXPECT_EQ(tail, (Lines{"A:on_disable", "B:on_disable", "A:on_destroy", "B:on_destroy"}));
    EXPECT_EQ(std::count(f.begin(), f.end(), "A:update"), 1);
}

// Hidden is never shown and so never wakes; none of the four ways of destroying may call a hook on
// it, while Shown must get exactly one on_destroy.
TEST(Lifecycle, OnDestroyReachesOnlyComponentsThatWoke) {
    struct Case {
        const char* what;
        std::function<void(Engine&, GameObject& shown, GameObject& hidden)> destroy;
    };
    const Case cases[] = {
        {"objects destroyed",
         [](Engine& e, GameObject& shown, GameObject& hidden) {
             e.destroy(shown);
             e.destroy(hidden);
         }},
        {"objects destroyed at once",
         [](Engine& e, GameObject& shown, GameObject& hidden) {
             e.destroy_immediate(shown);
             e.destroy_immediate(hidden);
         }},
        {"components destroyed",
         [](Engine& e, GameObject& shown, GameObject& hidden) {
             e.destroy(*shown.get_component<Recorder>());
             e.destroy(*hidden.get_component<Recorder>());
         }},
        {"scene unloaded", [](Engine& e, GameObject&, GameObject&) { e.load_scene(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t;
        GameObject *shown = nullptr, *hidden = nullptr;
        t.scene_with([&](Scene& s) {
            shown = &s.create("Shown");
            record(*shown, j).record_frames = false;
            hidden = &s.create("Hidden");  // never shown, so never woken
            record(*hidden, j);
            hidden->set_active(false);
        });
        j.take();
        c.destroy(t.engine(), *shown, *hidden);
        // Queued destroys and the scene load take effect in this frame; the immediate ones are
        // already done by now.
        t.frame();
        Lines lines = j.take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Shown:on_destroy"), 1);
        for (const auto& l : lines) EXPECT_FALSE(l.starts_with("Hidden:")) << l;
    }
}

// A component added in the middle of the update pass wakes at once but takes no further part in
// that frame; its start, then its update, come with the next one.
TEST(Lifecycle, AComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Journal j;
    TestEngine t;
    Recorder* a = nullptr;
    t.scene_with([&](Scene& s) { a = &record(s.create("A"), j); });
    bool added = false;
    a->actions["update"] = [&] {
        if (added) return;
        added = true;
        record(a->game_object(), j, "late");
    };
    j.take();
    t.frame();
    EXPECT_EQ(j.take(), (Lines{"A:fixed_update", "A:update", "late:awake", "late:on_enable",
                               "A:late_update"}));
    t.frame();
    Lines next = j.take();
    // Gives the index of a line, or the journal's length when the line is missing.
    auto pos = [&](const std::string& s) {
        return std::find(next.begin(), next.end(), s) - next.begin();
    };
    EXPECT_LT(pos("late:start"), pos("late:update"));
    // A missing update would have index size() and slip through the comparison above, so this
    // shows that the line is really there.
    EXPECT_LT(pos("late:update"), static_cast<long>(next.size()));
    EXPECT_EQ(pos("late:start"), 0);
}

// on_enable comes when the component's own flag and its object's visibility are both on, whichever
// of them was switched last.
TEST(Lifecycle, EnablingAndDisablingAComponent) {
    Journal j;
    TestEngine t({}, 50.0);  // one physics step per frame
    Recorder* r = nullptr;
    t.scene_with([&](Scene& s) {
        r = &record(s.create("R"), j);
        // Switched off while the scene is being built, before anything wakes; awake still runs
        // because it depends on the object being active, not on this flag.
        r->set_enabled(false);
    });
    // Disabled: woken, but not enabled, started or updated.
    EXPECT_EQ(j.take(), (Lines{"R:awake"}));
    t.frames(3);
    EXPECT_TRUE(j.take().empty());
    EXPECT_FALSE(r->is_active_and_enabled());

    r->set_enabled(true);
    EXPECT_EQ(j.take(), (Lines{"R:on_enable"}));
    t.frame();
    EXPECT_EQ(j.take(), (Lines{"R:start", "R:fixed_update", "R:update", "R:late_update"}));

    r->set_enabled(false);
    r->set_enabled(false);
    EXPECT_EQ(j.take(), (Lines{"R:on_disable"}));
    t.frames(2);
    EXPECT_TRUE(j.take().empty());

    // Enabled while its object is hidden: nothing until the object is shown.
    r->game_object().set_active(false);
    r->set_enabled(true);
    EXPECT_TRUE(j.take().empty());
    r->game_object().set_active(true);
    EXPECT_EQ(j.take(), (Lines{"R:on_enable"}));
}

// Marks where the frame resumes sequences: next_frame lands after update and the invokes but
// before late_update, end_of_frame lands after late_update.
Sequence order_sequence(Recorder* r) {
    co_await next_frame();
    r->note("sequence");
    co_await end_of_frame();
    r->note("end_of_frame");
}

// The first step loads the scene; the second sets off one event of each kind, so that the
// journal's order is the order of the phases: physics, update, invokes, sequences, late update,
// end of frame, posted work, pollers, destruction.
TEST(FrameOrder, EveryPhaseInItsPlace) {
    Journal j;
    TestEngine t;
    // The build list is set by hand instead of through scene_with, which would already have run
    // the first frame; the gap between load_scene and the load itself can then be seen.
    BuildList list;
    list.add("Order", [&](Scene& s) {
        auto& r = s.create("R");
        r.add_component<BoxCollider>().is_trigger = true;
        record(r, j);
        // S starts out of reach, so that the trigger fires in the second step and not in the
        // first.
        s.create("S").add_component<BoxCollider>().transform().set_position({10, 0, 0});
        record(s.create("T"), j).record_frames = false;
    });
    t->set_build_list(std::move(list));

    ASSERT_TRUE(t->load_scene("Order"));
    EXPECT_EQ(t->active_scene(), nullptr) << "the load waits for the next frame";
    t->step(0.02);  // exactly one physics step per frame from here on
    EXPECT_EQ(j.take(), (Lines{"R:awake", "R:on_enable", "T:awake", "T:on_enable", "R:start",
                               "T:start", "R:fixed_update", "R:update", "R:late_update"}));

    Scene& s = *t->active_scene();
    auto* r = s.roots()[0]->get_component<Recorder>();
    // The delay of 0.01 s is shorter than the 0.02 s step that follows, so the call is due in that
    // very frame.
    r->invoke("tick", 0.01, [r] { r->note("invoke"); });
    r->start_sequence("seq", order_sequence(r));
    t->main_thread().post([r] { r->note("main_thread"); });
    t->add_poller([r] { r->note("poll"); });
    s.roots()[1]->transform().set_position({0, 0, 0});  // the solid now overlaps the trigger
    t->destroy(*s.roots()[2]);
    t->step(0.02);
    EXPECT_EQ(j.take(), (Lines{"R:fixed_update", "R:trigger_enter:S", "R:update", "R:invoke",
                               "R:sequence", "R:late_update", "R:end_of_frame", "R:main_thread",
                               "R:poll", "T:on_disable", "T:on_destroy"}));
}

// The update order follows creation, not start: Late is made first and started last but still
// updates first, and removing Doomed from the middle leaves the others' order as it was.
TEST(FrameOrder, ComponentsUpdateInTheOrderTheyWereMadeWhenEverTheyStarted) {
    Journal j;
    TestEngine t;
    GameObject *late = nullptr, *doomed = nullptr;
    t.scene_with([&](Scene& s) {
        late = &s.create("Late");
        record(*late, j);
        late->set_active(false);  // made first, started last
        record(s.create("Early"), j);
        doomed = &s.create("Doomed");
        record(*doomed, j);
        record(s.create("Last"), j);
    });
    late->set_active(true);
    t->destroy_immediate(*doomed);
    j.take();
    t.frame();
    EXPECT_EQ(j.with(":update"), (Lines{"Late:update", "Early:update", "Last:update"}));
}

// No frame hooks: it leaves the passes at its first turn.
class Quiet : public Component {};

// Follows one scene through a series of changes: late joiners at the front and at the back, a
// queued removal, an immediate removal and a newcomer.
TEST(FrameOrder, ComponentsKeepTheirOrderThroughLateStartsAndRemovals) {
    Journal j;
    TestEngine t;
    GameObject *a = nullptr, *b = nullptr, *d = nullptr;
    t.scene_with([&](Scene& s) {
        a = &s.create("A");
        record(*a, j);
        a->set_active(false);  // made first, started later
        s.create("Q1").add_component<Quiet>();
        b = &s.create("B");
        record(*b, j);
        s.create("Q2").add_component<Quiet>();
        record(s.create("C"), j);
        d = &s.create("D");
        record(*d, j);
        d->set_active(false);
    });
    auto updates = [&] {
        j.take();
        t.frame();
        return j.with(":update");
    };
    EXPECT_EQ(updates(), (Lines{"B:update", "C:update"}));
    a->set_active(true);
    d->set_active(true);
    EXPECT_EQ(updates(), (Lines{"A:update", "B:update", "C:update", "D:update"}));
    t->destroy(*b);  // at the end of the next frame
    EXPECT_EQ(updates(), (Lines{"A:update", "B:update", "C:update", "D:update"}));
    EXPECT_EQ(updates(), (Lines{"A:update", "C:update", "D:update"}));
    // A has moved up since it joined: its removal must empty its own slot.
    record(t->active_scene()->create("E"), j);
    // Immediate, so A misses the very next frame, whereas B above still had one more update after
    // its queued destroy. E was made last and updates last.
    t->destroy_immediate(*a);
    EXPECT_EQ(updates(), (Lines{"C:update", "D:update", "E:update"}));
}

// The poller adds 64 more during its first run, which makes the list grow under the one that is
// running, and then reads its own capture again. That capture must still be intact.
TEST(FrameOrder, APollerMayAddPollersWhileItRuns) {
    struct State {
        Engine* e;
        int first_ran = 0, added_ran = 0;
        bool finished = false;
    };
    TestEngine t;
    State st{&t.engine()};
    // One pointer of capture: the poller lives inside its std::function, which moves
    // when the list of pollers grows.
    t->add_poller([s = &st] {
        if (s->first_ran++ == 0)
            for (int i = 0; i < 64; ++i) s->e->add_poller([s] { ++s->added_ran; });
        // s lives in the closure itself, so this write would go astray if the growing list had
        // moved or freed the running poller.
        s->finished = true;
    });
    t.frame();
    EXPECT_TRUE(st.finished);
    EXPECT_EQ(st.added_ran, 64) << "pollers added during polling already run in that frame";
    t.frame();
    EXPECT_EQ(st.first_ran, 2);
    EXPECT_EQ(st.added_ran, 128);
}

// Suspends first, so the exception comes when the engine resumes the sequence and not inside
// start_sequence.
Sequence throwing_sequence() {
    co_await next_frame();
    throw std::runtime_error("boom");
}

// Each case throws from one callback of Bad and expects a log line naming the type, the hook and
// the object, while Good goes on updating.
TEST(Failures, AnExceptionInAnyCallbackIsLoggedWithTheTypeAndTheFrameGoesOn) {
    struct Case {
        const char* action;  // where the failure is planted
        const char* logged;  // the hook as the log names it
    };
    // The names differ in one row: the recorder's trigger_enter action runs inside the hook that
    // the log calls on_trigger.
    const Case cases[] = {
        {"awake", "awake"},
        {"on_enable", "on_enable"},
        {"start", "start"},
        {"fixed_update", "fixed_update"},
        {"update", "update"},
        {"late_update", "late_update"},
        {"trigger_enter", "on_trigger"},
        {"on_disable", "on_disable"},
        {"on_destroy", "on_destroy"},
        {"invoke", "invoke"},
        {"sequence", "sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        TestEngine t;
        int good_updates = 0;
        Recorder* bad = nullptr;
        t.scene_with([&](Scene& s) {
            auto& b = s.create("Bad");
            b.add_component<SphereCollider>().is_trigger = true;
            bad = &b.add_component<Recorder>();
            bad->actions[c.action] = [] { throw std::runtime_error("boom"); };
            s.create("Solid").add_component<BoxCollider>();
            auto& good = s.create("Good").add_component<Recorder>();
            good.actions["update"] = [&] { ++good_updates; };
        });
        if (std::string(c.action) == "invoke")
            bad->invoke("Later", 0.05, [] { throw std::runtime_error("boom"); });
        if (std::string(c.action) == "sequence") bad->start_sequence("Boom", throwing_sequence());
        // Five steps of 0.02 s give 0.1 s, enough for the invoke due after 0.05 s and for the
        // sequence to resume.
        for (int i = 0; i < 5; ++i) t->step(0.02);
        // Hiding sets off on_disable, and the destroy sets off on_destroy in the next step: the
        // two cases that the frames above cannot reach.
        bad->game_object().set_active(false);
        t->destroy(bad->game_object());
        t->step(0.02);

        EXPECT_TRUE(t.logged_error(std::string("Recorder.") + c.logged + " on \"Bad\": boom"))
            << (t.log().lines().empty() ? "nothing logged" : t.log().lines().front().text);
        // One frame from scene_with, five in the loop and one for the destroy make 7.
        EXPECT_EQ(good_updates, 7) << "every frame ran its updates";
        EXPECT_EQ(t->frame_count(), 7u);
    }
}

// A start that throws counts as done: the component updates in that same frame and again in the
// next, which gives the two updates.
TEST(Failures, AComponentWhoseStartFailedStillUpdates) {
    Journal j;
    TestEngine t;
    t.scene_with([&](Scene& s) {
        auto& r = record(s.create("R"), j);
        r.actions["start"] = [] { throw std::logic_error("no start"); };
    });
    t.frame();
    EXPECT_EQ(j.with(":update").size(), 2u);
    EXPECT_TRUE(t.logged_error("Recorder.start on \"R\": no start"));
}

// The calls go straight to the components without a frame in between; the hidden object gets
// neither of them.
TEST(Lifecycle, ApplicationPauseReachesActiveComponents) {
    Journal j;
    TestEngine t;
    t.scene_with([&](Scene& s) {
        record(s.create("on"), j);
        auto& off = s.create("off");
        record(off, j);
        off.set_active(false);
    });
    j.take();
    t->send_application_pause(true);
    t->send_application_pause(false);
    EXPECT_EQ(j.take(), (Lines{"on:pause", "on:resume"}));
}

}  // namespace
}  // namespace rr::platform
