// The steering rules, against their own arithmetic and against the robot and car
// controllers they steer.

#include "bot/steering.hpp"
#include "kit/car_controller.hpp"
#include "kit/robot_controller.hpp"
#include "engine/physics/physics.hpp"
#include "support/engine_fixture.hpp"

#include <glm/geometric.hpp>

namespace rr::bot {
namespace {

using platform::GameObject;
using platform::Scene;
using testing::TestEngine;

// The stick's x is the camera's right and its y the camera's forward, with north along +z. Only
// the ground plane counts: the tilted camera and the target 5 higher still give a full (0, -1). A
// target 0.14 away on the ground gives no push, even though it is 3 higher.
TEST(Steering, TheStickPointsAtTheTargetAsTheCameraSeesIt) {
    struct Case {
        const char* what;
        glm::vec3 heading, to;
        glm::vec2 stick;
    };
    const Case cases[] = {
        {"ahead, camera north", {0, 0, 1}, {0, 0, 10}, {0, 1}},
        {"east, camera north", {0, 0, 1}, {10, 0, 0}, {1, 0}},
        {"north, camera east: to the left", {1, 0, 0}, {0, 0, 10}, {-1, 0}},
        {"behind, camera tilted down", {0, -0.5f, 0.8f}, {0, 5, -10}, {0, -1}},
        {"standing on it", {0, 0, 1}, {0.1f, 3, 0.1f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 s = walk_stick({0, 0, 0}, c.to, c.heading);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4f);
        EXPECT_NEAR(s.y, c.stick.y, 1e-4f);
    }
}

TEST(Steering, LiftClimbsOrSinksToTheAimAndRestsOnIt) {
    EXPECT_EQ(lift_towards(0.0f, 20.0f), 1.0f);
    EXPECT_EQ(lift_towards(20.0f, 1.0f), -1.0f);
    EXPECT_NEAR(lift_towards(20.5f, 21.0f), 0.5f, 1e-5f);
    EXPECT_EQ(lift_towards(21.02f, 21.0f), 0.0f);
}

TEST(Steering, BearingIsSignedTowardsTheRightAndWrapsRound) {
    EXPECT_NEAR(bearing({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(bearing({0, 0, 1}, {-1, 0, 0}), -90.0f, 1e-3f);
    // Facing south, west is on the right. The raw angles are 180 and about -89.4, and their
    // difference of -269.4 wraps to 90.6.
    EXPECT_NEAR(bearing({0, 0, -1}, {-1, 0, 0.01f}), 90.6f, 0.1f);  // across the back
    const CarStick ahead = drive_at({0, 0, 0}, {0, 0, 1}, 20.0f, {0, 0, 100});
    EXPECT_EQ(ahead.steer, 0.0f);
    EXPECT_EQ(ahead.throttle, 1.0f);
    // The target is about 153 degrees to the right, so the steering is at its limit.
    const CarStick behind = drive_at({0, 0, 0}, {0, 0, 1}, 20.0f, {5, 0, -10});
    EXPECT_EQ(behind.steer, 1.0f);
    EXPECT_EQ(behind.throttle, 0.0f) << "a sharp turn at speed first lets the car slow";
}

// A car on the ground, steered every frame by the rule from where it stands.
TEST(Steering, TheCarRuleReachesTargetsAllRoundWithoutCircling) {
    // The last two targets are only 10 and about 7 away and off to the side, where a car at full
    // throttle could go round them for ever.
    const glm::vec3 targets[] = {{0, 0, 80}, {60, 0, 10}, {-40, 0, -30}, {8, 0, -6}, {-6, 0, 4}};
    for (glm::vec3 to : targets) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{to.x, to.z}));
        // A new engine for each target puts the car back at its starting place, at rest.
        TestEngine t(platform::BuildList{}, 10.0);
        platform::CarController* car = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& o = s.create("CAR");
            o.add_component<platform::RigidBody>();
            car = &o.add_component<platform::CarController>();
        });
        float closest = 1e9f;
        // The nearest approach counts, not the final position, as the car need not stop at the
        // target.
        for (int frame = 0; frame < 300 && closest > 3.0f; ++frame) {
            const auto& tr = car->transform();
            const CarStick s = drive_at(tr.position(), tr.forward(), car->speed(), to);
            t->input().set_axis("Horizontal", s.steer);
            t->input().set_axis("Vertical", s.throttle);
            t.frame();
            closest = std::min(closest, glm::distance(car->transform().position(), to));
        }
        EXPECT_LE(closest, 3.0f);
    }
}

// The robot reads the stick relative to its `view` camera, so the rule has to undo the camera's
// yaw. At 200 degrees the camera looks almost backwards.
TEST(Steering, TheWalkingRuleTakesTheRobotThereWhateverWayTheCameraLooks) {
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        TestEngine t(platform::BuildList{}, 10.0);
        platform::RobotController* robot = nullptr;
        GameObject* camera = nullptr;
        t.scene_with([&](Scene& s) {
            camera = &s.create("Camera");
            camera->transform().set_local_euler_angles({20, yaw, 0});
            robot = &s.create("Robot").add_component<platform::RobotController>();
            robot->view = camera;
        });
        const glm::vec3 to(-12, 0, 7);
        // There is no early exit: the robot must cover about 14 units and still be within 0.5 of
        // the target after the last frame.
        for (int frame = 0; frame < 100; ++frame) {
            const glm::vec2 s =
                walk_stick(robot->transform().position(), to, camera->transform().forward());
            t->input().set_axis("Horizontal", s.x);
            t->input().set_axis("Vertical", s.y);
            t.frame();
        }
        EXPECT_LT(glm::distance(robot->transform().position(), to), 0.5f);
    }
}

}  // namespace
}  // namespace rr::bot
