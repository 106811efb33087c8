/*
 * Moves cameras in late_update: each works out a focus near its target and a wished-for place,
 * then in_front_of_walls draws that place towards the focus if a standing solid blocks the way.
 * Without a target a camera stays put.
 */
#include "kit/follow_cameras.hpp"

#include "engine/engine.hpp"
#include "kit/solid_world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rr::platform {

namespace {

// Short of a wall between the camera and what it looks at: just in front of the wall.
constexpr float kWallGap = 0.3f;

glm::vec3 in_front_of_walls(glm::vec3 focus, glm::vec3 wanted) {
    const float t = clear_fraction(focus, wanted);
    if (t >= 1.0f) return wanted;
    const float length = glm::length(wanted - focus);
    const float keep = length > 0.0f ? std::max(0.0f, t - kWallGap / length) : 0.0f;
    return focus + (wanted - focus) * keep;
}

}  // namespace

void OrbitCamera::late_update() {
    GameObject* t = target.get();
    if (!t) return;
    const Input& input = engine().input();
    const float dt = static_cast<float>(engine().delta_time());
    float dx = input.read(yaw_axis), dy = input.read(pitch_axis);
    // A NaN added once would stay in yaw for good, so non-finite readings are skipped.
    if (std::isfinite(dx)) yaw = std::fmod(yaw + dx * turn_speed * dt, 360.0f);
    if (std::isfinite(dy)) pitch = std::clamp(pitch - dy * turn_speed * dt, min_pitch, max_pitch);

    const glm::vec3 focus = t->transform().position() + glm::vec3(0, height, 0);
    const glm::quat turn = Transform::euler_to_quat({pitch, yaw, 0.0f});
    Transform& tr = transform();
    tr.set_position(in_front_of_walls(focus, focus + turn * glm::vec3(0, 0, -distance)));
    tr.look_at(focus);
}

void SmoothFollowCamera::late_update() {
    GameObject* t = target.get();
    if (!t) return;
    const float dt = static_cast<float>(engine().delta_time());
    const Transform& tt = t->transform();
    const glm::vec3 at = tt.position();
    glm::vec3 back = tt.forward();
    // Flattened so a target's tilt does not raise or lower the camera; one facing straight up or
    // down falls back on the z axis.
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
    const glm::vec3 wanted = at - back * distance + glm::vec3(0, height, 0);
    Transform& tr = transform();
    // At damping 3 a frame of 0.02 s covers 0.06 of the way; the clamp stops a long frame from
    // overshooting.
    const float k = std::clamp(damping * dt, 0.0f, 1.0f);
    const glm::vec3 focus = at + glm::vec3(0, 1, 0);
    tr.set_position(in_front_of_walls(focus, glm::mix(tr.position(), wanted, k)));
    tr.look_at(at);
}

void KeepInSight::late_update() {
    GameObject* t = target.get();
    if (!t) return;
    const glm::vec3 focus = t->transform().position() + glm::vec3(0, height, 0);
    Transform& tr = transform();
    glm::vec3 wanted = tr.position();
    if (placed_ && wanted == put_) {
        wanted = wanted_;  // left where it was put: still meant to be where it was
    } else if (placed_ && put_ != wanted_) {
        // Moved on from a place nearer than meant: the way it was moved, as far out as meant.
        const glm::vec3 out = wanted - focus;
        // Meant 10 m out, put at 4 and then shaken sideways, the camera is again meant 10 m out,
        // along its new direction. Without this, each wall would shorten the distance for good.
        if (glm::length(out) > 1e-4f) wanted = focus + glm::normalize(out) * glm::length(wanted_ - focus);
    }
    wanted_ = wanted;
    put_ = in_front_of_walls(focus, wanted);
    placed_ = true;
    tr.set_position(put_);
}

}  // namespace rr::platform
