// The movement and camera stand-ins the mission scene is built from.

#include "engine/physics/physics.hpp"
#include "kit/car_controller.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/minimap.hpp"
#include "kit/waypoint_follower.hpp"
#include "support/engine_fixture.hpp"

#include <glm/geometric.hpp>

namespace rr {
namespace {

using platform::GameObject;
using platform::Scene;
using testing::TestEngine;

// Runs small movement, map and camera components in scenes built on the spot and checks where they
// end up after a known stretch of engine time. Each test makes its own TestEngine, fills a scene
// inside the scene_with callback and carries raw pointers out of it, which are used only while
// that engine lives. It then sets inputs or fields, steps frames with frame or run, and compares
// world positions with values worked out by hand. Order matters: a change made between steps may
// need a frame before the result shows.
TEST(WaypointFollower, MovesAtItsSpeedRoundCornersAndStopsAtTheEndUnlessItLoops) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        TestEngine t(platform::BuildList{}, 50.0);
        platform::WaypointFollower* f = nullptr;
        t.scene_with([&](Scene& s) {
            f = &s.create("runner").add_component<platform::WaypointFollower>();
            f->path = {{10, 0, 0}, {10, 0, 10}};
            f->speed = 5.0f;
            f->loop = loop;
            f->set_enabled(false);
        });
        auto& tr = f->transform();
        t.run(1.0);
        EXPECT_LT(glm::length(tr.position()), 1e-4f);  // disabled: it waits
        f->set_enabled(true);
        t.frame();   // starts
        // At 50 frames a second and 5 m/s one frame covers 0.1 m, so the 0.15 m tolerance below
        // allows about one frame of slip.
        t.run(3.0);  // 15 m: round the corner at (10, 0, 0)
        EXPECT_LT(glm::distance(tr.position(), glm::vec3(10, 0, 5)), 0.15f);
        EXPECT_GT(tr.forward().z, 0.99f);  // facing along the second leg
        // 25 m in all on a 20 m path. Without loop the runner stays on the last point; with loop
        // the 5 m left over lead from (10, 0, 10) towards the first point, (10, 0, 0), not towards
        // where the runner started.
        t.run(2.0);
        if (!loop) {
            EXPECT_LT(glm::distance(tr.position(), glm::vec3(10, 0, 10)), 1e-4f);
            EXPECT_TRUE(f->finished());
        } else {
            EXPECT_FALSE(f->finished());
            EXPECT_LT(glm::distance(tr.position(), glm::vec3(10, 0, 5)), 0.15f);  // heading back
        }
    }
}

// The path is in world points whatever the follower hangs under: a parent at the origin, or
// one moved, turned or scaled.
TEST(WaypointFollower, FollowsItsWorldPathUnderAnyParent) {
    struct Case {
        const char* what;
        glm::vec3 at, turn, scale;  // the parent's
    };
    const Case cases[] = {
        {"a parent at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"a moved parent", {5, 0, -3}, {0, 0, 0}, {1, 1, 1}},
        {"a turned parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {"a scaled parent", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t(platform::BuildList{}, 50.0);
        platform::WaypointFollower* f = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& parent = s.create("traffic");
            parent.transform().set_position(c.at);
            parent.transform().set_local_euler_angles(c.turn);
            parent.transform().set_local_scale(c.scale);
            GameObject& car = parent.add_child("car");
            // Set after the parent's pose, so the car starts at the world origin in every case and
            // 15 m of travel must end at the same point.
            car.transform().set_position({0, 0, 0});
            f = &car.add_component<platform::WaypointFollower>();
            f->path = {{10, 0, 0}, {10, 0, 10}};
            f->speed = 5.0f;
        });
        t.run(3.0);
        const platform::Transform& tr = f->transform();
        // A path read in the parent's space would miss this: under the moved parent it would lead
        // to (15, 0, 2).
        EXPECT_LT(glm::distance(tr.position(), glm::vec3(10, 0, 5)), 0.15f);
        EXPECT_GT(tr.forward().z, 0.99f) << "facing along the second leg, in the world";
    }
}

// The car drives its own rigid body: once that is destroyed it stands, and a body given to
// it later drives again.
TEST(CarController, DrivesTheBodyItHasNowAndNoneThatIsGone) {
    TestEngine t(platform::BuildList{}, 50.0);
    GameObject* car = nullptr;
    t.scene_with([&](Scene& s) {
        car = &s.create("Car");
        car->add_component<platform::RigidBody>();
        car->add_component<platform::CarController>();
    });
    // The axis stays at 1 to the end of the test, so the standstill later comes from the missing
    // body, not from missing input.
    t->input().set_axis("Vertical", 1.0f);
    t.run(1.0);
    t->destroy(*car->get_component<platform::RigidBody>());
    t.frame();  // gone at the end of it
    // Read only after the frame that removes the body, since the car may still move during it; the
    // exact comparison below depends on that.
    const float driven = car->transform().position().z;
    EXPECT_GT(driven, 2.0f);
    t.run(1.0);
    EXPECT_EQ(car->transform().position().z, driven) << "no body, no driving";
    // Nothing tells the controller about the new body, so it has to find it by itself.
    auto& body = car->add_component<platform::RigidBody>();
    t.run(1.0);
    EXPECT_GT(body.velocity.z, 1.0f);
    EXPECT_GT(car->transform().position().z, driven + 1.0f);
}

// The range is measured from the target: with the robot at the origin and a range of 100, the
// marker at 20 is in and the one at 500 is out.
TEST(Minimap, FollowsItsTargetAndShowsOnlyShownMarkersInRange) {
    TestEngine t;
    platform::Minimap* map = nullptr;
    GameObject *robot = nullptr, *car = nullptr, *near = nullptr, *far = nullptr;
    t.scene_with([&](Scene& s) {
        robot = &s.create("robot");
        car = &s.create("car");
        car->transform().set_position({500, 0, 0});
        near = &s.create("near").add_child("MinimapMarker");
        near->add_component<platform::MinimapMarker>();
        near->transform().set_position({20, 0, 0});
        // Left where the car is, at x = 500, so it lies at the map's centre once the car becomes
        // the target.
        far = &car->add_child("MinimapMarker");
        far->add_component<platform::MinimapMarker>();
        map = &s.create("map").add_component<platform::Minimap>();
        map->target = robot;
        map->range = 100.0f;
    });
    EXPECT_EQ(platform::minimap_marker_of(*car), far);
    EXPECT_EQ(map->visible_markers().size(), 1u);
    // No frame runs before the next check, so hiding a marker has to count at once.
    near->set_active(false);
    EXPECT_TRUE(map->visible_markers().empty());
    map->target = car;
    // The centre is checked only after a frame has passed with the new target.
    t.frame();
    EXPECT_LT(glm::distance(map->centre(), glm::vec3(500, 0, 0)), 1e-4f);
    // Stops the test here if the list is empty, as the next line reads its first element.
    ASSERT_EQ(map->visible_markers().size(), 1u);
    EXPECT_EQ(&map->visible_markers()[0]->game_object(), far);
}

TEST(Cameras, OrbitKeepsItsDistanceAndSmoothFollowSettlesBehindTheTarget) {
    TestEngine t;
    platform::OrbitCamera* orbit = nullptr;
    platform::SmoothFollowCamera* follow = nullptr;
    GameObject* target = nullptr;
    t.scene_with([&](Scene& s) {
        target = &s.create("target");
        target->transform().set_position({5, 0, 5});
        target->transform().set_local_euler_angles({0, 90, 0});  // facing +x
        orbit = &s.create("orbit").add_component<platform::OrbitCamera>();
        orbit->target = target;
        follow = &s.create("follow").add_component<platform::SmoothFollowCamera>();
        follow->target = target;
    });
    t.engine().input().set_axis("Look X", 1.0f);
    t.run(0.5);
    // Height, distance and turn speed are read from the components, so retuning their defaults
    // does not break the test.
    const glm::vec3 focus = glm::vec3(5, orbit->height, 5);
    EXPECT_NEAR(glm::distance(orbit->transform().position(), focus), orbit->distance, 1e-3f);
    EXPECT_NEAR(orbit->yaw, orbit->turn_speed * 0.5f, 1.0f);
    const glm::vec3 to_focus = glm::normalize(focus - orbit->transform().position());
    // A dot product of 0.999 allows the view to be about 2.6 degrees off the focus.
    EXPECT_GT(glm::dot(orbit->transform().forward(), to_focus), 0.999f);

    t.run(5.0);
    // The target faces +x, so behind it means a smaller x with z unchanged. The follower eases
    // into place, hence the 5 s run before this check.
    const glm::vec3 behind = glm::vec3(5 - follow->distance, follow->height, 5);
    EXPECT_LT(glm::distance(follow->transform().position(), behind), 0.05f);
}

}  // namespace
}  // namespace rr
