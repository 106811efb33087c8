// Destroying an object at once from inside a callback that is reaching that object:
// the rest of the dispatch must neither touch freed memory nor reach the dead object.

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

namespace rr::platform {
namespace {

using testing::Journal;
using testing::Recorder;
using testing::TestEngine;
using Lines = std::vector<std::string>;

// "Doomed" carries a trigger, two recorders ("first" and "second", each with a "Boom"
// handler) and a button with two listeners. It starts away from "Solid"; "Good" counts
// its updates.
struct DoomedScene {
    // Builds the scene through t and leaves raw pointers to its parts. The handlers capture this,
    // so a DoomedScene must stay where it was made: a copy or a move would leave them pointing at
    // the old one.
    DoomedScene() {
        t.scene_with([&](Scene& s) {
            doomed = &s.create("Doomed");
            // Ten units off keeps the trigger clear of Solid, so trigger_enter comes when a case
            // moves Doomed to the origin and not while the scene loads.
            doomed->transform().set_position({10, 0, 0});
            doomed->add_component<SphereCollider>().is_trigger = true;
            first = &testing::record(*doomed, j, "first");
            first->record_frames = false;
            second = &testing::record(*doomed, j, "second");
            second->record_frames = false;
            first->on_message("Boom", [this] { j.add("first:Boom"); });
            second->on_message("Boom", [this] { j.add("second:Boom"); });
            button = &doomed->add_component<Button>();
            button->add_listener([this] { j.add("listener 1"); });
            button->add_listener([this] { j.add("listener 2"); });
            s.create("Solid").add_component<BoxCollider>();
            auto& good = testing::record(s.create("Good"), j);
            good.record_frames = false;
            good.actions["update"] = [this] { ++good_updates; };
        });
        ref = doomed;
    }
    // Goes through the raw pointer, which dangles afterwards: call it once per scene and ask ref
    // whether the object is gone.
    void destroy() { t->destroy_immediate(*doomed); }

    Journal j;
    // At 50 frames a second a frame is 0.02 s, one physics step, so a single frame() is enough to
    // bring the trigger callback.
    TestEngine t{{}, 50.0};
    GameObject* doomed = nullptr;
    Recorder *first = nullptr, *second = nullptr;
    Button* button = nullptr;
    Ref<GameObject> ref;
    int good_updates = 0;
};

// start_sequence runs this up to its first co_await at once, so the destroy happens inside that
// call. The journal line after the destroy must appear, while the line behind next_frame must not,
// because the owner is dead by then.
Sequence destroys_its_object_then_goes_on(DoomedScene* d) {
    d->destroy();
    // The component this sequence belongs to is dead but its memory is still there.
    d->j.add(d->first->label() + ":after destroy");
    co_await next_frame();
    d->j.add("never");
}

// Each case destroys Doomed from a different kind of callback, then the shared checks compare the
// journal, the weak reference and the look-up by name. on_disable reaches both recorders before
// on_destroy reaches either.
TEST(DestroyImmediate, FromInsideACallbackIsSafeAndReachesNothingMoreOfTheObject) {
    struct Case {
        const char* what;
        std::function<void(DoomedScene&)> plant;  // sets the destroy in place and sets it off
        Lines expected;                           // the journal lines of the dispatch
    };
    const Case cases[] = {
        {"trigger callback of the first of two components",
         [](DoomedScene& d) {
             d.first->actions["trigger_enter"] = [&d] { d.destroy(); };
             d.doomed->transform().set_position({0, 0, 0});
             d.t.frame();
         },
         {"first:trigger_enter:Solid", "first:on_disable", "second:on_disable", "first:on_destroy",
          "second:on_destroy"}},
        {"first of two by-name handlers",
         [](DoomedScene& d) {
             // Takes the place of the handler bound in the constructor: the expected journal has
             // one first:Boom line, not two.
             d.first->on_message("Boom", [&d] {
                 d.j.add("first:Boom");
                 d.destroy();
             });
             EXPECT_EQ(d.doomed->send_message("Boom"), 1) << "the second component is dead";
         },
         {"first:Boom", "first:on_disable", "second:on_disable", "first:on_destroy",
          "second:on_destroy"}},
        {"first of two button listeners",
         [](DoomedScene& d) {
             // Listeners add up, so the constructor's two go first; otherwise they would run ahead
             // of the one that destroys.
             d.button->remove_all_listeners();
             d.button->add_listener([&d] {
                 d.j.add("listener 1");
                 d.destroy();
             });
             d.button->add_listener([&d] { d.j.add("listener 2"); });
             EXPECT_TRUE(d.button->click());
         },
         // The button's own list of listeners runs to its end, as the game bound it.
         {"listener 1", "first:on_disable", "second:on_disable", "first:on_destroy",
          "second:on_destroy", "listener 2"}},
        {"update that destroys its object, then throws",
         [](DoomedScene& d) {
             // The exception leaves a callback whose owner is already dead, yet the log must still
             // name the component's type and its object.
             d.first->actions["update"] = [&d] {
                 d.destroy();
                 throw std::runtime_error("boom");
             };
             d.t.frame();
             EXPECT_TRUE(d.t.logged_error("Recorder.update on \"Doomed\": boom"));
         },
         {"first:on_disable", "second:on_disable", "first:on_destroy", "second:on_destroy"}},
        {"sequence that destroys its object and goes on",
         [](DoomedScene& d) { d.first->start_sequence("s", destroys_its_object_then_goes_on(&d)); },
         {"first:on_disable", "second:on_disable", "first:on_destroy", "second:on_destroy",
          "first:after destroy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DoomedScene d;
        // Drops the lines of the scene's own waking, so the comparison starts with the dispatch.
        d.j.take();
        c.plant(d);
        EXPECT_FALSE(d.ref) << "destroyed at once: every reference reads empty";
        EXPECT_EQ(d.t->find("Doomed"), nullptr);
        EXPECT_EQ(d.j.take(), c.expected);
        // Read after the plant because some cases run a frame inside it and others do not.
        const int updates = d.good_updates;
        d.t.frames(3);
        EXPECT_EQ(d.good_updates, updates + 3) << "later frames run";
        EXPECT_EQ(d.j.take(), Lines{});
    }
}

// The walk that wakes the children must survive losing the one it stands on. A gets on_destroy
// because it woke, but no on_enable or on_disable because it was gone before being enabled.
TEST(DestroyImmediate, AChildThatDestroysItselfWhenItWakesLeavesItsSiblingsToWake) {
    Journal j;
    TestEngine t;
    GameObject* parent = nullptr;
    t.scene_with([&](Scene& s) {
        parent = &s.create("P");
        parent->set_active(false);
        auto& a = parent->add_child("A");
        testing::record(a, j).actions["awake"] = [&t, &a] { t->destroy_immediate(a); };
        testing::record(parent->add_child("B"), j);
        testing::record(parent->add_child("C"), j);
    });
    j.take();
    parent->set_active(true);
    EXPECT_EQ(j.take(), (Lines{"A:awake", "A:on_destroy", "B:awake", "B:on_enable", "C:awake",
                               "C:on_enable"}));
    EXPECT_EQ(parent->child_count(), 2u);
}

}  // namespace
}  // namespace rr::platform
