// The solid world: the robot and the car stop against walls or slide along them, triggers
// stop nothing, and the cameras come in front of a wall between them and their target.

#include "kit/solid_world.hpp"
#include "engine/physics/broad_phase.hpp"
#include "engine/physics/physics.hpp"
#include "kit/car_controller.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/robot_controller.hpp"
#include "mission/level_data.hpp"
#include "scenes/gameplay_levels.hpp"
#include "support/engine_fixture.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace rr {
namespace {

using platform::GameObject;
using platform::Scene;
using testing::TestEngine;

// A wall 10 m wide and 4 m high whose near face is at z = 10, turned by `yaw`.
GameObject& wall(Scene& s, float yaw = 0.0f, bool trigger = false, glm::vec3 at = {0, 0, 11}) {
    GameObject& w = s.create("Wall");
    w.transform().set_position(at);
    w.transform().set_local_euler_angles({0, yaw, 0});
    auto& box = w.add_component<platform::BoxCollider>();
    box.size = {10, 4, 2};
    box.center = {0, 2, 0};
    box.is_trigger = trigger;
    return w;
}

platform::RobotController& robot(Scene& s) {
    GameObject& r = s.create("Robot");
    auto& box = r.add_component<platform::BoxCollider>();
    box.size = {0.8f, 2, 0.8f};
    box.center = {0, 1, 0};
    return r.add_component<platform::RobotController>();
}

TEST(SolidWorld, TheRobotWalkingIntoAWallStopsAtItsFaceUnlessTheWallIsATrigger) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger);
        TestEngine t(platform::BuildList{}, 50.0);
        platform::RobotController* r = nullptr;
        t.scene_with([&](Scene& s) {
            wall(s, 0.0f, trigger);
            r = &robot(s);
        });
        t->input().set_axis("Vertical", 1.0f);  // 4 m/s towards the wall for 5 s
        t.run(5.0);
        const glm::vec3 at = r->transform().position();
        if (trigger) {
            EXPECT_GT(at.z, 19.0f);  // straight through
        } else {
            EXPECT_NEAR(at.z, 10.0f - r->radius, 0.02f);
            EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        }
    }
}

// Whether a wall moves is known from its components and its parents': a wall (or its base)
// given a rigid body stops nothing, and stops the robot again once the body is gone.
TEST(SolidWorld, AWallThatIsMadeToMoveStopsNothingUntilItStandsAgain) {
    for (bool on_base : {false, true}) {
        SCOPED_TRACE(on_base ? "the body on the wall's base" : "the body on the wall");
        TestEngine t(platform::BuildList{}, 50.0);
        platform::RobotController* r = nullptr;
        GameObject* w = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& base = s.create("Base");
            w = &wall(s);
            w->set_parent(&base);
            r = &robot(s);
        });
        t->input().set_axis("Vertical", 1.0f);
        t.run(4.0);  // at the face
        ASSERT_NEAR(r->transform().position().z, 10.0f - r->radius, 0.02f);
        GameObject& mover = on_base ? *w->parent() : *w;
        auto& body = mover.add_component<platform::RigidBody>();
        body.is_kinematic = true;
        t.run(4.0);
        ASSERT_GT(r->transform().position().z, 20.0f) << "through the moving wall";
        t->destroy(body);
        t->input().set_axis("Vertical", -1.0f);
        t.run(4.0);
        EXPECT_NEAR(r->transform().position().z, 12.0f + r->radius, 0.02f) << "at its far face";
    }
}

// A level's drop-off building is as solid as the town's: the robot walks through its door's
// zone and stops at the house standing behind it.
TEST(SolidWorld, TheRobotWalksThroughALevelsDoorZoneAndStopsAtTheHouseBehindIt) {
    TestEngine t(platform::BuildList{}, 50.0);
    platform::RobotController* r = nullptr;
    t.scene_with([&](Scene& s) {
        levels::Piece hospital;
        hospital.kind = levels::Piece::Kind::Building;
        hospital.label = "hospital";
        hospital.door = "Door";
        hospital.door_size = {4, 3, 4};
        scenes::gameplay::fill_piece(s.create("Hospital"), hospital);
        r = &robot(s);
        r->transform().set_position({0, 0, -14});
    });
    t->input().set_axis("Vertical", 1.0f);  // north: through the door's zone (z -8..-4)
    t.run(5.0);
    const float face = -6.0f + 2.0f;  // the door zone's far side, where the house begins
    EXPECT_NEAR(r->transform().position().z, face - r->radius, 0.05f);
}

// A town of houses 4 m square, 20 m apart, with a long wall along its south edge: wherever
// the robot walks, it stops at the face of the house (or the wall) in its way.
TEST(SolidWorld, TheRobotStopsAtTheHouseInItsWayAnywhereInATown) {
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec2 stick;  // Horizontal, Vertical
        int axis;         // the coordinate that stops: 0 x, 2 z
        float stop;       // the face it stops at, before the robot's radius
        float side;       // +1: the robot stops below the face, -1 above it
    };
    const Case cases[] = {
        {"north into a house", {40, 0, 30}, {0, 1}, 2, 38.0f, 1.0f},
        {"east into a house", {110, 0, 100}, {1, 0}, 0, 118.0f, 1.0f},
        {"south onto a house", {60, 0, 10}, {0, -1}, 2, 2.0f, -1.0f},
        {"south between the houses to the long wall", {70, 0, -5}, {0, -1}, 2, -19.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t(platform::BuildList{}, 50.0);
        platform::RobotController* r = nullptr;
        t.scene_with([&](Scene& s) {
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) {
                    GameObject& house = wall(s, 0.0f, false, {20.0f * i, 0, 20.0f * j});
                    house.get_component<platform::BoxCollider>()->size = glm::vec3(4, 4, 4);
                }
            wall(s, 0.0f, false, {70, 0, -20}).get_component<platform::BoxCollider>()->size =
                glm::vec3(200, 4, 2);
            r = &robot(s);
            r->transform().set_position(c.start);
        });
        t->input().set_axis("Horizontal", c.stick.x);
        t->input().set_axis("Vertical", c.stick.y);
        t.run(5.0);
        const glm::vec3 at = r->transform().position();
        EXPECT_NEAR(at[c.axis], c.stop - c.side * r->radius, 0.02f);
        EXPECT_NEAR(at[2 - c.axis], c.start[2 - c.axis], 1e-3f) << "straight on";
        EXPECT_EQ(t->broad_phase().standing_count(), 65u) << "the houses stand";
    }
}

TEST(SolidWorld, TheRobotSlidesAlongAWallItMeetsAtASlantAndFliesOverALowOne) {
    TestEngine t(platform::BuildList{}, 50.0);
    platform::RobotController* r = nullptr;
    t.scene_with([&](Scene& s) {
        wall(s, 0.0f, false, {0, 0, 11});
        r = &robot(s);
        r->transform().set_position({-8, 0, 0});
    });
    // Half towards the wall, half along it: it meets the face at x = 1.6 and goes on along it.
    t->input().set_axis("Vertical", 0.7f);
    t->input().set_axis("Horizontal", 0.7f);
    t.run(4.0);
    glm::vec3 at = r->transform().position();
    EXPECT_NEAR(at.z, 10.0f - r->radius, 0.02f);
    EXPECT_NEAR(at.x, -8.0f + 0.7f * 4.0f * 4.0f, 0.1f);  // the sideways half is kept whole
    // Past the wall's end it goes on towards z again.
    t.run(3.0);
    at = r->transform().position();
    EXPECT_GT(at.x, 5.0f + r->radius);
    EXPECT_GT(at.z, 10.0f);

    // Flying above the 4 m top, nothing stops it.
    TestEngine high(platform::BuildList{}, 50.0);
    high.scene_with([&](Scene& s) {
        wall(s);
        r = &robot(s);
        r->transform().set_position({0, 5, 0});
    });
    r->take_off();
    high->input().set_axis("Vertical", 1.0f);
    high.run(3.0);
    EXPECT_GT(r->transform().position().z, 20.0f);
}

TEST(SolidWorld, TheCarDrivingIntoABuildingStopsAndOneAtASlantTurnsAlongIt) {
    struct Case {
        float yaw;  // of the building
        bool stands;
    };
    for (Case c : {Case{0.0f, true}, Case{40.0f, false}}) {
        SCOPED_TRACE(c.yaw);
        TestEngine t(platform::BuildList{}, 50.0);
        platform::CarController* car = nullptr;
        t.scene_with([&](Scene& s) {
            wall(s, c.yaw, false, {0, 0, 30});
            GameObject& o = s.create("CAR");
            o.add_component<platform::RigidBody>();
            car = &o.add_component<platform::CarController>();
        });
        t->input().set_axis("Vertical", 1.0f);  // full throttle at the building
        const platform::Transform& building = t->find("Wall")->transform();
        for (int n = 0; n < 60; ++n) {
            t.run(0.1);
            // Never inside: the car's middle stays a radius off the building's footprint.
            const glm::vec3 local = building.inverse_transform_point(car->transform().position());
            const glm::vec2 gap =
                glm::max(glm::abs(glm::vec2(local.x, local.z)) - glm::vec2(5, 1), glm::vec2(0.0f));
            ASSERT_GE(glm::length(gap), car->radius - 0.05f) << n;
        }
        const glm::vec3 at = car->transform().position();
        if (c.stands) {
            EXPECT_NEAR(at.z, 29.0f - car->radius, 0.05f);
            EXPECT_LT(std::abs(car->speed()), 0.5f);
        } else {
            EXPECT_GT(at.z, 32.0f);  // along the face and past its end
        }
    }
}

TEST(SolidWorld, TheCamerasComeInFrontOfAWallBetweenThemAndTheirTarget) {
    TestEngine t;
    platform::OrbitCamera* orbit = nullptr;
    platform::SmoothFollowCamera* follow = nullptr;
    GameObject* target = nullptr;
    t.scene_with([&](Scene& s) {
        target = &robot(s).game_object();
        wall(s, 0.0f, false, {0, 0, -4});  // faces at z = -3 and z = -5, behind the robot
        orbit = &s.create("Orbit").add_component<platform::OrbitCamera>();
        orbit->target = target;
        orbit->pitch = 0.0f;
        follow = &s.create("Follow").add_component<platform::SmoothFollowCamera>();
        follow->target = target;
        follow->damping = 1000.0f;  // right where it wants to be
        follow->height = 1.0f;
    });
    t.frames(3);
    // Both would stand behind the wall (6 m and 8 m back); they stop short of its face.
    for (GameObject* cam : {&orbit->game_object(), &follow->game_object()}) {
        SCOPED_TRACE(cam->name());
        const float z = cam->transform().position().z;
        EXPECT_GT(z, -3.0f);
        EXPECT_LT(z, -2.5f);
    }
    // With the wall gone they go back to their distance.
    t->destroy(*t->find("Wall"));
    t.frames(3);
    EXPECT_NEAR(orbit->transform().position().z, -orbit->distance, 1e-3f);
    EXPECT_NEAR(follow->transform().position().z, -follow->distance, 1e-2f);
}

// A level's cut-scene, its onlooker dragged round the scene by the player: its way round
// passes through a building and behind it, and the camera is never inside it nor behind it.
TEST(SolidWorld, ACutSceneCameraDraggedRoundItsSceneKeepsOutOfAndInFrontOfABuilding) {
    TestEngine t;
    GameObject* camera = nullptr;
    t.scene_with([&](Scene& s) {
        levels::Piece scene;
        scene.kind = levels::Piece::Kind::CutScene;
        scene.cast = {{levels::CastMember::Kind::Camera}};
        GameObject& root = s.create("CutScene");
        scenes::gameplay::fill_piece(root, scene);
        camera = root.find_child("CutSceneCamera");
        // A block 8 m to the side of the scene, as tall as the camera stands.
        GameObject& block = s.create("Block");
        block.transform().set_position({8, 0, 0});
        auto& box = block.add_component<platform::BoxCollider>();
        box.size = {6, 10, 6};
        box.center = {0, 5, 0};
    });
    ASSERT_NE(camera, nullptr);
    const glm::vec3 focus(0, 1.5f, 0);
    const float meant = glm::length(camera->transform().position() - focus);
    t->input().set_axis("Mouse X", 1.0f);  // 5 degrees a frame: once and a half round
    float nearest = meant;
    for (int frame = 0; frame < 108; ++frame) {
        t.frames(1);
        const glm::vec3 at = camera->transform().position();
        ASSERT_EQ(platform::clear_fraction(focus, at), 1.0f)
            << "frame " << frame << ": inside or behind the block at " << at.x << "," << at.z;
        nearest = std::min(nearest, glm::length(at - focus));
    }
    EXPECT_LT(nearest, 5.5f) << "the way round never came near the block";
    // Past the block it is back out where it was meant to be.
    t->input().set_axis("Mouse X", 0.0f);
    t.frames(2);
    EXPECT_NEAR(glm::length(camera->transform().position() - focus), meant, 0.05f);
}

}  // namespace
}  // namespace rr
