#pragma once
// Third-person robot controller: walks, sprints, jumps and flies from the virtual input
// axes, as they reach it through its on-screen controls. The game hooks into it once per
// physics step (sprinting or not) and once per frame (flying or not) to drive its
// run-power bar, particles and flight buttons.

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/object.hpp"

#include <functional>
#include <string>

namespace rr::platform {

class RobotController : public Component {
  public:
    // Axes read every physics step. "Horizontal"/"Vertical" steer in the plane, "Sprint"
    // above 0.5 asks to sprint, "Lift" climbs (+) or sinks (-) while flying, and "Jump"
    // rising above 0.5 jumps like jump() (a held key jumps once); "Fly" rising above 0.5
    // takes off, or lands when flying, like a tap on the flight button shown.
    AxisName horizontal_axis = "Horizontal";
    AxisName vertical_axis = "Vertical";
    AxisName sprint_axis = "Sprint";
    AxisName lift_axis = "Lift";
    AxisName jump_axis = "Jump";
    AxisName fly_axis = "Fly";

    float walk_speed = 4.0f;  // metres per second
    float sprint_speed = 9.0f;
    float fly_speed = 10.0f;
    float sprint_fly_speed = 18.0f;
    float climb_speed = 6.0f;
    float jump_speed = 7.0f;
    float gravity = 20.0f;
    float ground_height = 0.0f;
    float ceiling = 60.0f;  // highest point a flight reaches
    // The body the solid world stops: an upright cylinder from its feet.
    float radius = 0.4f;
    float height = 2.0f;

    // The on-screen controls the axes reach it through: the stick steers, the sprint
    // button sprints (and a tapped sprint ends once the button is hidden or covered), the
    // lift control climbs, the jump button jumps. Unset: the axes as they are held.
    Ref<OnScreenControl> stick;
    Ref<OnScreenControl> sprint_button;
    Ref<OnScreenControl> lift_control;
    Ref<OnScreenControl> jump_button;
    Ref<OnScreenControl> take_off_button;  // "Fly" takes off through it ...
    Ref<OnScreenControl> land_button;      // ... and lands through this one
    // Steering is relative to this camera's heading when set, else to the world axes.
    Ref<GameObject> view;

    std::function<void()> on_sprint_step;              // each physics step while sprinting
    std::function<void()> on_walk_step;                // each physics step while not sprinting
    std::function<void(bool flying)> on_flight_frame;  // each frame

    void take_off();
    void land();
    void jump();
    // The sprint button: a tap starts sprinting, the next tap stops it.
    void toggle_sprint();

    bool flying() const { return flying_; }
    bool sprinting() const { return sprinting_; }
    bool grounded() const;

    void fixed_update() override;
    void update() override;

  private:
    void animate(const char* state);

    bool flying_ = false;
    bool sprinting_ = false;
    bool sprint_latched_ = false;
    bool jump_requested_ = false;
    bool fly_axis_held_ = false;
    bool jump_axis_held_ = false;
    float vertical_speed_ = 0.0f;
    std::string animation_;
};

}  // namespace rr::platform
