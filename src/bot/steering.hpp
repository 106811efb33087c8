#pragma once
// The steering rules: how far to push the stick to walk, fly or drive at a point, worked
// out from what the player sees (positions, the camera's heading, the car's heading and
// speed). Plain functions of their arguments.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rr::bot {

// The stick that walks (or flies) the robot straight at `to`. The stick steers against
// the camera's `heading`: up is where the camera looks, right is to its right. Zero once
// the robot stands over `to`.
glm::vec2 walk_stick(glm::vec3 from, glm::vec3 to, glm::vec3 heading);

// The lift button's push that takes a flying robot from height `y` to `aim`: full near
// the far side, easing off close by, zero within a few centimetres.
float lift_towards(float y, float aim);

struct CarStick {
    float steer = 0.0f;     // -1 left .. 1 right
    float throttle = 0.0f;  // -1 back .. 1 full ahead
};

// Drives a car at `car`, heading `forward` at `speed` m/s, at `to`: steers in proportion
// to the bearing, and slows for sharp turns so that a target close beside the car is
// still reached rather than circled.
CarStick drive_at(glm::vec3 car, glm::vec3 forward, float speed, glm::vec3 to);

// Signed angle in degrees from `forward` to the direction of `d`, both flat on the
// ground; positive turns towards +x from +z (to the right).
float bearing(glm::vec3 forward, glm::vec3 d);

}  // namespace rr::bot
