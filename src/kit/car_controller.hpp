#pragma once
// Kinematic driving for the car body: throttle and steering from the virtual input axes,
// as they reach it through its stick, set the body's velocity and heading each physics
// step. The body's RigidBody does the moving, so making it kinematic parks the car where
// it stands. The velocity set is what the solid world leaves of the way ahead.

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "kit/cached_component.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/object.hpp"

#include <string>

namespace rr::platform {

class RigidBody;

class CarController : public Component {
  public:
    AxisName steer_axis = "Horizontal";
    AxisName throttle_axis = "Vertical";
    float max_speed = 22.0f;     // metres per second forwards
    float reverse_speed = 6.0f;  // metres per second backwards
    float acceleration = 10.0f;  // metres per second per second
    float braking = 25.0f;       // when the throttle opposes the motion, or is released
    float turn_rate = 70.0f;     // degrees per second at full lock, at speed
    // The body the solid world stops, round its origin: buildings and fences stop the car
    // or turn it along their faces.
    float radius = 1.1f;
    float height = 1.5f;

    // The driving stick the axes reach the car through (see OnScreenControl). Unset: the
    // axes as they are held.
    Ref<OnScreenControl> stick;

    float speed() const { return speed_; }  // signed, along the car's heading

    void fixed_update() override;

  private:
    float speed_ = 0.0f;
    CachedComponent<RigidBody> body_;
};

}  // namespace rr::platform
