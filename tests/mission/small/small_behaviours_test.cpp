/*
 * Runs four small components on bare scenes, without a mission around them: a spinning wheel, a
 * panel that hides a timer, a camera shake and an orbiting camera. Each test sets up its objects
 * and fields in the scene_with callback and keeps pointers to them. It then steps frames or
 * switches components off and on, and reads the transforms and active flags back.
 */
#include "mission/small_behaviours.hpp"

#include "support/engine_fixture.hpp"

#include <glm/gtc/quaternion.hpp>

namespace rr {
namespace {

using platform::GameObject;
using platform::Scene;
using testing::TestEngine;

TEST(Tirerotate, SpinsAboutLocalXByItsSpeedEitherWay) {
    for (float speed : {90.0f, -90.0f}) {
        SCOPED_TRACE(speed);
        TestEngine t;
        tirerotate* spinner = nullptr;
        t.scene_with([&](Scene& s) {
            auto& wheel = s.create("wheel");
            // A turn about y first, so that the wheel's own x axis differs from the world's and a
            // spin about the wrong one shows up.
            wheel.transform().set_local_euler_angles({0, 30, 0});  // turned car
            spinner = &wheel.add_component<tirerotate>();
            spinner->Tirespeed = speed;
        });
        auto& tr = spinner->transform();
        glm::quat before = tr.local_rotation();
        t.frames(30);  // half a second
        // Undoing the old rotation from the left leaves the turn in the wheel's own axes. At a
        // speed of 90 it is 45 degrees about +x. At -90 the angle is again 45, and the axis points
        // to -x instead.
        glm::quat delta = glm::inverse(before) * tr.local_rotation();
        // The turn happened about the wheel's own x axis, by speed * 0.5 s.
        EXPECT_NEAR(glm::degrees(glm::angle(delta)), std::abs(speed) * 0.5f, 0.5f);
        glm::vec3 axis = glm::axis(delta);
        EXPECT_NEAR(axis.x, speed > 0 ? 1.0f : -1.0f, 1e-3f);
    }
}

TEST(NewPanel, HidesItsTimerWhileEnabledAndToleratesNone) {
    TestEngine t;
    New* with_timer = nullptr;
    New* without = nullptr;
    GameObject* timer = nullptr;
    t.scene_with([&](Scene& s) {
        timer = &s.create("timer");
        with_timer = &s.create("panel").add_component<New>();
        with_timer->Timer = timer;
        without = &s.create("other").add_component<New>();
    });
    // The panel is already enabled when scene_with returns, so the timer is hidden before any
    // frame is stepped.
    EXPECT_FALSE(timer->active_self());
    // Switching the whole object off also disables the panel, which brings its timer back.
    with_timer->game_object().set_active(false);
    EXPECT_TRUE(timer->active_self());
    with_timer->set_enabled(true);
    with_timer->game_object().set_active(true);
    EXPECT_FALSE(timer->active_self());
    // Goes through both the disabling and the enabling with no timer set.
    without->set_enabled(false);
    without->set_enabled(true);
    EXPECT_FALSE(t.log().contains_error(""));
}

TEST(CameraShakeTest, ShakesWithinItsRadiusAndKeepsTheLastPositionWhenDisabled) {
    TestEngine t;
    CameraShake* shake = nullptr;
    GameObject* cam = nullptr;
    t.scene_with([&](Scene& s) {
        cam = &s.create("cam");
        cam->transform().set_local_position({1, 2, 3});
        shake = &cam->add_component<CameraShake>();  // camTransform left empty: shakes itself
        shake->shakeAmount = 0.5f;
    });
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        t.frame();
        glm::vec3 off = cam->transform().local_position() - glm::vec3(1, 2, 3);
        EXPECT_LE(glm::length(off), 0.5f + 1e-5f);
        // Without this a camera that never moved would pass the radius check.
        moved = moved || glm::length(off) > 1e-4f;
    }
    EXPECT_TRUE(moved);

    shake->set_enabled(false);
    glm::vec3 last = cam->transform().local_position();
    t.frames(5);
    EXPECT_EQ(cam->transform().local_position(), last);
    shake->set_enabled(true);
    // Enabling takes the current position as the new rest position, not the first one at {1, 2,
    // 3}.
    EXPECT_EQ(shake->rest_position(), last);
}

TEST(MouseOrbit, StaysWithoutDragAndOrbitsOnOneAxisAlone) {
    TestEngine t;
    MouseOrbitImproved* orbit = nullptr;
    GameObject* target = nullptr;
    t.scene_with([&](Scene& s) {
        target = &s.create("target");
        target->transform().set_position({0, 1, 0});
        auto& cam = s.create("cam");
        cam.transform().set_position({0, 1, -10});  // facing +z, towards the target
        orbit = &cam.add_component<MouseOrbitImproved>();
        orbit->target = target;
        orbit->moveSpeed = 300.0f;
    });
    auto& tr = orbit->transform();
    glm::vec3 start = tr.position();
    t.frames(10);
    // With both mouse axes at 0 the camera must not drift at all, hence the exact comparison.
    EXPECT_EQ(tr.position(), start);

    // Horizontal drag only: a turn about the world up axis, height kept.
    t->input().set_axis("Mouse X", 0.3f);
    t.frames(10);
    t->input().set_axis("Mouse X", 0.0f);
    glm::vec3 p = tr.position();
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    // The camera started 10 units from the target, and an orbit keeps that distance.
    EXPECT_NEAR(glm::length(p - target->transform().position()), 10.0f, 1e-3f);
    EXPECT_GT(glm::length(p - start), 1.0f);
    // The camera still faces the target.
    glm::vec3 to_target = glm::normalize(target->transform().position() - p);
    EXPECT_NEAR(glm::dot(tr.forward(), to_target), 1.0f, 1e-3f);

    // Vertical drag only: the height changes, the distance does not.
    glm::vec3 before = tr.position();
    t->input().set_axis("Mouse Y", -0.2f);
    t.frames(5);
    EXPECT_GT(std::abs(tr.position().y - before.y), 0.1f);
    EXPECT_NEAR(glm::length(tr.position() - target->transform().position()), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace rr
