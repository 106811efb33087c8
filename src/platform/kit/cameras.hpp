#pragma once
// Third-person cameras: an orbit camera steered by the look axes and a smooth-follow
// camera that trails behind its target. A camera object usually carries both, with
// one of them enabled, and a Camera that says it is one.

#include "platform/component.hpp"
#include "platform/object.hpp"

#include <string>

namespace rr::platform {

// A view of the world from its object's transform. The enabled camera on an active
// object with the highest depth shows the screen (the first in scene order on a tie).
class Camera : public Component {
  public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    int depth = 0;
};

class OrbitCamera : public Component {
  public:
    Ref<GameObject> target;
    float distance = 6.0f;
    float height = 1.5f;  // the point looked at, above the target's origin
    float yaw = 0.0f;     // degrees about the world's up axis
    float pitch = 15.0f;  // degrees above the horizon
    float min_pitch = -10.0f;
    float max_pitch = 70.0f;
    float turn_speed = 120.0f;  // degrees per second at full axis
    std::string yaw_axis = "Look X";
    std::string pitch_axis = "Look Y";

    void late_update() override;
};

class SmoothFollowCamera : public Component {
  public:
    Ref<GameObject> target;
    float distance = 8.0f;  // behind the target
    float height = 4.0f;    // above the target
    float damping = 3.0f;   // higher follows more tightly

    void late_update() override;
};

}  // namespace rr::platform
