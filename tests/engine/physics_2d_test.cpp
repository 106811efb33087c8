// 2D contacts on a turning body: a wheel of twelve wedge sectors under one RigidBody and a
// small pointer sensor above its rim, as the reward wheel has them.

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace rr::platform {
namespace {

using testing::Journal;
using testing::TestEngine;
using Lines = std::vector<std::string>;

// Checks 2D trigger events by posing objects, running frames and comparing the lines that
// recorders write into a Journal. The wheel tests share one scene; loading it already runs a
// physics step, so the pointer has entered sector 2 before a test turns anything. They then turn,
// hide or move parts and step again, with take() emptying the journal so that later checks see new
// lines alone. The last two tests use single polygons to check which outlines make a shape.
constexpr int kSectors = 12;
constexpr float kRadius = 2.0f;

// A wedge from the centre over [from, from + 30) degrees.
std::vector<glm::vec2> wedge(float from_deg) {
    // The centre and seven rim points make eight corners, the most a Box2D polygon takes by
    // default, so a finer arc would not fit.
    std::vector<glm::vec2> pts{{0, 0}};
    // From 60 degrees the rim points lie at 60, 65, ..., 90. The next wedge starts at 90, so
    // neighbours share an edge and leave no gap between them.
    for (int k = 0; k <= 6; ++k) {
        float a = glm::radians(from_deg + 5.0f * k);
        pts.push_back(kRadius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return pts;
}

// Plain pointers to objects that the scene holds; a Wheel frees nothing and is of use only while
// that scene lives.
struct Wheel {
    GameObject* face = nullptr;
    std::vector<GameObject*> sectors;
    GameObject* pointer = nullptr;
};

// Sector i covers [30 i, 30 i + 30) degrees; the pointer sits at 75 degrees, over sector 2.
Wheel build_wheel(Scene& s, Journal& j) {
    Wheel w;
    w.face = &s.create("Face");
    // Kinematic, so the angle comes from turn_to alone. The sectors are children without a body of
    // their own and belong to this one.
    w.face->add_component<RigidBody>().is_kinematic = true;
    for (int i = 0; i < kSectors; ++i) {
        GameObject& sector = w.face->add_child("S" + std::to_string(i));
        sector.add_component<PolygonCollider2D>().points = wedge(30.0f * i);
        testing::record(sector, j).record_frames = false;
        w.sectors.push_back(&sector);
    }
    w.pointer = &s.create("Pointer");
    float a = glm::radians(75.0f);
    w.pointer->transform().set_position({1.8f * std::cos(a), 1.8f * std::sin(a), 0});
    // At 1.8 from the centre, a tip of radius 0.05 reaches about 1.6 degrees to either side, so it
    // touches two sectors at once only close to a boundary.
    auto& tip = w.pointer->add_component<CircleCollider2D>();
    tip.radius = 0.05f;
    tip.is_trigger = true;
    testing::record(*w.pointer, j).record_frames = false;
    return w;
}

// Sets the absolute angle rather than adding to it. The touches change at the next physics step,
// so a frame has to follow.
void turn_to(Wheel& w, float degrees) {
    w.face->transform().set_euler_angles({0, 0, degrees});
}

TEST(TurningBody, APointerCrossingSectorsMeetsEachInTurnAndTheSectorsNeverMeetEachOther) {
    Journal j;
    TestEngine t({}, 50.0);  // one physics step per frame
    Wheel w;
    t.scene_with([&](Scene& s) { w = build_wheel(s, j); });
    EXPECT_EQ(j.with("Pointer:trigger_enter_2d"), (Lines{"Pointer:trigger_enter_2d:S2"}));
    j.take();
    // Turning towards negative angles brings the higher sectors under the pointer.
    for (int step = 1; step <= 9; ++step) {
        // The pointer reads the face at 75 + 10 * step degrees: 85, 95, ..., 165. It enters sector
        // 3 at 95, sector 4 at 125 and sector 5 at 155, where it stays, so sector 5 has no exit.
        turn_to(w, -10.0f * step);
        t.frame();
    }
    EXPECT_EQ(j.with("Pointer:trigger_enter_2d"),
              (Lines{"Pointer:trigger_enter_2d:S3", "Pointer:trigger_enter_2d:S4",
                     "Pointer:trigger_enter_2d:S5"}));
    EXPECT_EQ(j.with("Pointer:trigger_exit_2d"),
              (Lines{"Pointer:trigger_exit_2d:S2", "Pointer:trigger_exit_2d:S3",
                     "Pointer:trigger_exit_2d:S4"}));
    EXPECT_EQ(j.with("S4:trigger_enter_2d"), (Lines{"S4:trigger_enter_2d:Pointer"}));
    EXPECT_TRUE(j.with("collision").empty()) << "the sectors share one body";
}

TEST(TurningBody, FiveTurnsOnASmoothEaseMeetEverySectorBoundaryOnce) {
    // At 30 frames a second the fastest frame turns the face 28.6 degrees, just under a
    // sector; the scene's pose is what Box2D sees, so fewer frames would skip sectors.
    for (double fps : {30.0, 50.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        Journal j;
        TestEngine t({}, fps);
        Wheel w;
        t.scene_with([&](Scene& s) { w = build_wheel(s, j); });
        // At 144 frames a second a frame lasts about 6.9 ms against a step of 20 ms, so it takes
        // three frames to be sure of a step.
        t.frames(3);
        ASSERT_EQ(j.with("Pointer:trigger_enter_2d"), (Lines{"Pointer:trigger_enter_2d:S2"}));
        j.take();
        // Five turns and one sector more, so the pointer ends over sector 3 and not where it
        // began.
        const float final_angle = -1830.0f;
        // The bound lies one frame past 4 seconds, so rounding in the sum cannot drop the last
        // pose; p is clamped to 1 there.
        for (double elapsed = 1.0 / fps; elapsed < 4.0 + 1.0 / fps; elapsed += 1.0 / fps) {
            double p = std::min(1.0, elapsed / 4.0);
            // The slope is zero at both ends and 1.875 in the middle, which gives 1830 * 1.875 / 4
            // = 858 degrees a second at the fastest.
            double e = p * p * p * (p * (6 * p - 15) + 10);
            turn_to(w, static_cast<float>(final_angle * e));
            t.frame();
        }
        t.frames(3);
        // From 75 to 75 + 1830 degrees of the face: the boundaries 90, 120, ..., 1890.
        EXPECT_EQ(j.with("Pointer:trigger_enter_2d").size(), 61u);
        // Sector 2's enter was taken before the turn and sector 3's last enter has no exit yet, so
        // the two counts agree.
        EXPECT_EQ(j.with("Pointer:trigger_exit_2d").size(), 61u);
        ASSERT_FALSE(j.with("Pointer:trigger_enter_2d").empty());
        EXPECT_EQ(j.with("Pointer:trigger_enter_2d").back(), "Pointer:trigger_enter_2d:S3")
            << "1905 degrees is 105: sector 3";
    }
}

TEST(TurningBody, ASectorHiddenWhileTouchingEndsItsContactSilentlyAndMeetsAgainWhenShown) {
    Journal j;
    TestEngine t({}, 50.0);
    Wheel w;
    t.scene_with([&](Scene& s) { w = build_wheel(s, j); });
    j.take();
    w.sectors[2]->set_active(false);
    t.frames(2);
    EXPECT_TRUE(j.with("trigger").empty()) << "no exit reaches either side";
    // Hidden, it is passed over as the wheel turns back and forth.
    turn_to(w, 30.0f);
    // At 30 degrees the pointer reads the face at 45, in sector 1; back at 0 it is over the hidden
    // sector 2 again.
    t.frame();
    turn_to(w, 0.0f);
    t.frame();
    EXPECT_EQ(j.with("Pointer:trigger_enter_2d"), (Lines{"Pointer:trigger_enter_2d:S1"}));
    EXPECT_TRUE(j.with("S2:trigger").empty());
    j.take();
    w.sectors[2]->set_active(true);
    t.frame();
    EXPECT_EQ(j.with("trigger_enter_2d"),
              (Lines{"S2:trigger_enter_2d:Pointer", "Pointer:trigger_enter_2d:S2"}));
}

TEST(TurningBody, ASectorMovedWithinItsBodyLeavesThePointer) {
    Journal j;
    TestEngine t({}, 50.0);
    Wheel w;
    t.scene_with([&](Scene& s) { w = build_wheel(s, j); });
    j.take();
    w.sectors[2]->transform().set_local_position({0, 0, 5});  // depth changes nothing
    t.frame();
    EXPECT_TRUE(j.with("trigger_exit_2d").empty());
    // The body stays where it is, so the shape has to be placed anew within it: the wedge's tip
    // goes to x = -10, far from the pointer.
    w.sectors[2]->transform().set_local_position({-10, 0, 0});
    t.frame();
    EXPECT_EQ(j.with("trigger_exit_2d"),
              (Lines{"S2:trigger_exit_2d:Pointer", "Pointer:trigger_exit_2d:S2"}));
}

TEST(TurningBody, APointerHiddenByItsFirstSectorHearsNoOtherInThatStep) {
    Journal j;
    TestEngine t({}, 50.0);
    Wheel w;
    t.scene_with([&](Scene& s) { w = build_wheel(s, j); });
    t.frames(2);
    w.pointer->set_active(false);
    t.frame();
    // On the boundary of sectors 2 and 3 it touches both when shown again.
    float a = glm::radians(90.0f);
    w.pointer->transform().set_position({1.8f * std::cos(a), 1.8f * std::sin(a), 0});
    j.take();
    w.pointer->set_active(true);
    t.frame();
    // Shows that both sectors are met when nothing interferes, so the single enter further down is
    // due to the hiding.
    ASSERT_EQ(j.with("Pointer:trigger_enter_2d").size(), 2u);
    w.pointer->set_active(false);
    t.frame();
    auto* rec = w.pointer->get_component<testing::Recorder>();
    // Runs inside the callback, while the pair with the other sector still waits to be told in the
    // same step.
    rec->actions["trigger_enter_2d"] = [&] { w.pointer->set_active(false); };
    j.take();
    w.pointer->set_active(true);
    t.frame();
    EXPECT_EQ(j.with("Pointer:trigger_enter_2d").size(), 1u);
    EXPECT_TRUE(j.with("trigger_exit_2d").empty());
    // One line is allowed because a sector may be told of the touch before the pointer hides.
    Lines sectors_heard = j.with("trigger_enter_2d:Pointer");
    EXPECT_LE(sectors_heard.size(), 1u) << "no sector hears a hidden pointer after it hid";
}

TEST(TurningBody, ShapesWithoutAnAreaTouchNothingAndSayWhy) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> points;
    };
    std::vector<glm::vec2> round;
    // Steps of 0.628 radians, about 36 degrees, go once round the unit circle. This outline has an
    // area but more corners than a Box2D polygon takes.
    for (int k = 0; k < 10; ++k) round.push_back({std::cos(k * 0.628f), std::sin(k * 0.628f)});
    const float nan = std::nanf("");
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}},
        {"three in a row", {{0, 0}, {1, 0}, {2, 0}}},
        {"all in one spot", {{0, 0}, {0.001f, 0}, {0, 0.001f}}},
        {"a corner that is not a number", {{0, 0}, {1, 0}, {nan, 1}}},
        {"too far out", {{0, 0}, {1, 0}, {0, 3e6f}}},
        {"ten corners", round},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t({}, 50.0);
        t.scene_with([&](Scene& s) {
            auto& bad = s.create("Bad");
            bad.add_component<PolygonCollider2D>().points = c.points;
            testing::record(bad, j).record_frames = false;
            auto& probe = s.create("Probe");
            probe.add_component<CircleCollider2D>().is_trigger = true;
            testing::record(probe, j).record_frames = false;
            // Overlaps the probe as the bad polygon would, which proves that the probe does hear
            // touches in this scene.
            auto& solid = s.create("Solid");
            solid.add_component<BoxCollider2D>();
        });
        t.frames(3);
        EXPECT_TRUE(j.with("Bad:trigger").empty());
        EXPECT_EQ(j.with("Probe:trigger_enter_2d"), (Lines{"Probe:trigger_enter_2d:Solid"}));
        // Exactly one line after several steps: the complaint must not repeat at each of them.
        EXPECT_EQ(t.log().count("PolygonCollider2D on \"Bad\" touches nothing"), 1u);
    }
}

TEST(TurningBody, ATriangleCountsByItsHullWhateverTheOrderOfItsPoints) {
    Journal j;
    TestEngine t({}, 50.0);
    GameObject* probe = nullptr;
    t.scene_with([&](Scene& s) {
        auto& tri = s.create("Tri");  // clockwise, with a point inside
        tri.add_component<PolygonCollider2D>().points = {{0, 0}, {0, 1}, {0.2f, 0.2f}, {1, 0}};
        probe = &s.create("Probe");
        probe->transform().set_position({0.7f, 0.7f, 0});  // outside the hypotenuse
        auto& tip = probe->add_component<CircleCollider2D>();
        tip.radius = 0.1f;
        tip.is_trigger = true;
        testing::record(*probe, j).record_frames = false;
    });
    EXPECT_TRUE(j.with("trigger_enter_2d").empty());
    // Inside the hull, as 0.4 + 0.4 < 1, yet more than the tip's radius outside the outline that
    // dents in to (0.2, 0.2). A touch here shows that the hull counts.
    probe->transform().set_position({0.4f, 0.4f, 0});
    t.frame();
    EXPECT_EQ(j.with("trigger_enter_2d"), (Lines{"Probe:trigger_enter_2d:Tri"}));
}

}  // namespace
}  // namespace rr::platform
