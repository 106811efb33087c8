#include "kit/car_controller.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "kit/solid_world.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace rr::platform {

namespace {
// Below this share of its speed left by a wall, a car counts as driven into it.
constexpr float kStuckShare = 0.3f;

float approach(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}
}  // namespace

void CarController::fixed_update() {
    RigidBody* body = body_.on(game_object());
    if (!body) return;
    if (body->is_kinematic) {
        // Frozen: it stands still and picks up from rest when released.
        speed_ = 0.0f;
        body->velocity = glm::vec3(0.0f);
        return;
    }
    const float dt = static_cast<float>(engine().fixed_delta_time());
    const glm::vec2 held = held_axes(stick, steer_axis, throttle_axis);
    const float steer = std::clamp(held.x, -1.0f, 1.0f);
    const float throttle = std::clamp(held.y, -1.0f, 1.0f);

    const float target = throttle >= 0.0f ? throttle * max_speed : throttle * reverse_speed;
    const bool slowing = throttle == 0.0f || (speed_ != 0.0f && (target > 0) != (speed_ > 0));
    speed_ = approach(speed_, target, (slowing ? braking : acceleration) * dt);

    // Steering bites in proportion to speed, and reverses when backing up.
    const float grip = std::clamp(speed_ / 5.0f, -1.0f, 1.0f);
    if (steer != 0.0f && grip != 0.0f)
        transform().rotate({0.0f, steer * turn_rate * grip * dt, 0.0f}, Space::World);
    glm::vec3 ahead = transform().forward();
    ahead.y = 0.0f;
    const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    const glm::vec3 heading = len > 0.0f ? ahead / len : glm::vec3(0.0f);
    const glm::vec3 wanted = heading * speed_;
    // What the walls leave of the way ahead. A car that meets a wall at a slant scrapes
    // along it; one driven (nearly) straight into it stands, and pulls away from rest.
    const glm::vec3 at = transform().position();
    const glm::vec3 free = move_through_solids(at, at + wanted * dt, radius, height);
    body->velocity = wanted;
    if (dt > 0.0f && glm::length(free - (at + wanted * dt)) > 1e-5f) {
        body->velocity = (free - at) / dt;
        body->velocity.y = 0.0f;
        if (glm::length(body->velocity) < kStuckShare * std::abs(speed_))
            speed_ = glm::dot(body->velocity, heading);
    }
}

}  // namespace rr::platform
