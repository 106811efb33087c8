/*
 * Moves the robot in fixed_update: input becomes a steering vector and key presses, these set the
 * flying and sprinting state, and that state picks the speed and the vertical motion. The result
 * passes through move_through_solids before the pose, animation and step hooks follow from it.
 * Taps from outside only set flags that the next physics step reads.
 */
#include "kit/robot_controller.hpp"

#include "engine/animation.hpp"
#include "engine/engine.hpp"
#include "kit/solid_world.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace rr::platform {

void RobotController::take_off() {
    if (flying_) return;
    flying_ = true;
    // Cleared so that a later land() starts the fall from rest.
    vertical_speed_ = 0.0f;
}

void RobotController::land() {
    flying_ = false;
}

void RobotController::jump() {
    // Only noted here; the next walking step turns it into speed.
    if (!flying_ && grounded()) jump_requested_ = true;
}

void RobotController::toggle_sprint() {
    sprint_latched_ = !sprint_latched_;
}

// The speed test keeps a robot that has just left the ground from counting as standing.
bool RobotController::grounded() const {
    return transform().position().y <= ground_height + 1e-4f && vertical_speed_ <= 0.0f;
}

void RobotController::fixed_update() {
    const float dt = static_cast<float>(engine().fixed_delta_time());

    glm::vec2 steer = held_axes(stick, horizontal_axis, vertical_axis);
    if (!std::isfinite(steer.x) || !std::isfinite(steer.y)) steer = glm::vec2(0.0f);
    // A full diagonal (1, 1) is 1.41 long and would be faster; shorter pushes keep their length
    // and walk slower.
    if (glm::length(steer) > 1.0f) steer = glm::normalize(steer);
    const bool moving = glm::length(steer) > 0.1f;

    // A held jump key jumps once, as a tap on the jump button does.
    const bool jump_held = held_axis(jump_button, jump_axis) > 0.5f;
    if (jump_held && !jump_axis_held_) jump();
    jump_axis_held_ = jump_held;
    // The button that counts depends on the state, and only a fresh press switches it, so holding
    // the key does not flip between flying and landing.
    const bool fly_held = held_axis(flying_ ? land_button : take_off_button, fly_axis) > 0.5f;
    if (fly_held && !fly_axis_held_) {
        if (flying_)
            land();
        else
            take_off();
    }
    fly_axis_held_ = fly_held;

    if (sprint_latched_ && !reachable(sprint_button)) sprint_latched_ = false;
    sprinting_ = (sprint_latched_ || held_axis(sprint_button, sprint_axis) > 0.5f) && moving;

    // Heading: the camera's forward flattened onto the ground, or the world's z axis.
    glm::vec3 forward(0, 0, 1);
    if (auto* cam = view.get()) {
        glm::vec3 f = cam->transform().forward();
        f.y = 0.0f;
        if (glm::length(f) > 1e-4f) forward = glm::normalize(f);
    }
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    glm::vec3 dir = forward * steer.y + right * steer.x;

    float speed = flying_ ? (sprinting_ ? sprint_fly_speed : fly_speed)
                          : (sprinting_ ? sprint_speed : walk_speed);
    Transform& tr = transform();
    glm::vec3 pos = tr.position() + dir * speed * dt;

    if (flying_) {
        float lift = held_axis(lift_control, lift_axis);
        if (!std::isfinite(lift)) lift = 0.0f;
        pos.y = std::clamp(pos.y + std::clamp(lift, -1.0f, 1.0f) * climb_speed * dt, ground_height,
                           ceiling);
    } else {
        // With jump_speed 7, gravity 20 and a step of 0.02 s, the first step leaves 6.6 m/s and
        // rises 0.132 m.
        if (jump_requested_) vertical_speed_ = jump_speed;
        jump_requested_ = false;
        vertical_speed_ -= gravity * dt;
        pos.y += vertical_speed_ * dt;
        if (pos.y <= ground_height) {
            pos.y = ground_height;
            vertical_speed_ = 0.0f;
        }
    }
    // Solids change only the horizontal place; the height worked out above is kept.
    tr.set_position(move_through_solids(tr.position(), pos, radius, height));
    // Normalizing a zero dir would give NaN; moving rules that out.
    if (moving) tr.set_rotation(glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0)));

    if (flying_)
        animate("Fly");
    else if (!grounded())
        animate("Jump");
    else if (moving)
        animate(sprinting_ ? "Run" : "Walk");
    else
        animate("Idle");

    if (sprinting_) {
        if (on_sprint_step) on_sprint_step();
    } else if (on_walk_step) {
        on_walk_step();
    }
}

void RobotController::update() {
    if (on_flight_frame) on_flight_frame(flying_);
}

void RobotController::animate(const char* state) {
    // Called every physics step, so an unchanged state must not restart its fade.
    if (animation_ == state) return;
    animation_ = state;
    if (auto* anim = game_object().get_component<Animator>()) anim->cross_fade(state, 0.15f);
}

}  // namespace rr::platform
