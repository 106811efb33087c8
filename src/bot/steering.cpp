/*
 * Turns positions and headings into stick pushes and keeps no state between calls. Walking
 * projects the flat direction to the target onto the camera's axes; driving derives both steer and
 * throttle from the signed bearing.
 */
#include "bot/steering.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace rr::bot {

namespace {
constexpr float kArrived = 0.3f;  // metres: close enough to let go of the stick
}

glm::vec2 walk_stick(glm::vec3 from, glm::vec3 to, glm::vec3 heading) {
    glm::vec3 d = to - from;
    d.y = 0.0f;
    const float dist = glm::length(d);
    // Leaving here also keeps the division by dist below away from zero.
    if (dist < kArrived) return {0.0f, 0.0f};
    glm::vec3 fwd(heading.x, 0.0f, heading.z);
    // A heading that points straight up or down has no flat part to normalize, so +z stands in.
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    d /= dist;
    return {glm::dot(d, right), glm::dot(d, fwd)};
}

float lift_towards(float y, float aim) {
    const float gap = aim - y;
    if (std::fabs(gap) < 0.05f) return 0.0f;
    return std::clamp(gap, -1.0f, 1.0f);
}

float bearing(glm::vec3 forward, glm::vec3 d) {
    const float a = std::atan2(d.x, d.z) - std::atan2(forward.x, forward.z);
    // The remainder folds the difference into -180..180: 170 against -170 degrees gives -20, not
    // 340.
    return glm::degrees(std::remainder(a, 2.0f * glm::pi<float>()));
}

CarStick drive_at(glm::vec3 car, glm::vec3 forward, float speed, glm::vec3 to) {
    glm::vec3 d = to - car;
    d.y = 0.0f;
    const float dist = glm::length(d);
    const float angle = bearing(forward, d);
    CarStick s;
    // Full lock from 25 degrees on; a bearing of 10 gives 0.4.
    s.steer = std::clamp(angle / 25.0f, -1.0f, 1.0f);
    // A sharp turn is taken slowly: the car turns on a tighter circle at low speed.
    const float sharp = std::fabs(angle);
    const bool close = dist < 20.0f;
    // At 40 degrees off, a target 30 m away gets full throttle, but one 10 m away gets 0.35, or 0
    // above 7 m/s.
    if (sharp > 60.0f || (close && sharp > 25.0f))
        s.throttle = speed > 7.0f ? 0.0f : 0.35f;
    else
        s.throttle = 1.0f;
    return s;
}

}  // namespace rr::bot
