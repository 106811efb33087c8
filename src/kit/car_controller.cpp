#include "kit/car_controller.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

namespace {
float approach(float from, float to, float step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}
}  // namespace

void CarController::fixed_update() {
    auto* body = game_object().get_component<RigidBody>();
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
    body->velocity = len > 0.0f ? ahead / len * speed_ : glm::vec3(0.0f);
}

}  // namespace rr::platform
