#pragma once
// This game's extension of the robot controller: sprinting spends run power and shows
// the sprint particles, resting earns it back; flying shows the flight particles and,
// past the first level, swaps the take-off and landing buttons.

#include "kit/robot_controller.hpp"

namespace rr {

// Hooks `controller` up to the running mission's set-up controller (`MyGameManager::ins`,
// looked up at every call).
void bind_robot_hooks(platform::RobotController& controller);

}  // namespace rr
