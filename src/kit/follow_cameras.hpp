#pragma once
// Third-person cameras: an orbit camera steered by the look axes and a smooth-follow
// camera that trails behind its target. Either comes closer when a wall stands between
// it and what it looks at, as does any camera that keeps its target in sight. A camera object usually carries both, with
// one of them enabled, and a Camera that says it is one.

#include "engine/camera.hpp"
#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"

#include <glm/vec3.hpp>

#include <string>

namespace rr::platform {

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
    AxisName yaw_axis = "Look X";
    AxisName pitch_axis = "Look Y";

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

// Keeps a camera that other components move (a cut-scene's onlooker, dragged round its
// scene or shaking) out of the solid world: after they have moved it, it comes in front of
// any wall between it and the point it shows, and goes back out as far as it was meant to
// be once the way is clear.
class KeepInSight : public Component {
  public:
    Ref<GameObject> target;
    float height = 1.5f;  // the point shown, above the target's origin

    void late_update() override;

  private:
    bool placed_ = false;
    glm::vec3 wanted_{0.0f};  // where the camera was meant to be
    glm::vec3 put_{0.0f};     // and where it was put
};

}  // namespace rr::platform
