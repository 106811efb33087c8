#pragma once
// Carries out a decision with the fingers: walks or flies the robot at its target
// (taking off when the target is high up or far away, climbing or sinking with the lift
// button, sprinting while the sprint button is up), or drives the car at it, and taps
// the car-reset button when the car stands stuck.

#include "bot/hands.hpp"
#include "bot/planner.hpp"
#include "bot/sight.hpp"

namespace rr::bot {

class Pilot {
  public:
    // Zones whose bottom is higher than this above the robot's feet need a flight.
    static constexpr float kReach = 1.5f;
    // Further than this the robot takes to the air, where it is faster.
    static constexpr float kFlyBeyond = 25.0f;
    static constexpr float kSprintBeyond = 12.0f;
    // A car that has not moved for this long while the stick pushed it is stuck.
    static constexpr double kStuckSeconds = 3.0;

    void act(const Decision& d, const View& v, const Controls& c, Hands& hands, double now);

  private:
    void fly_or_walk(const Target& t, bool hurry, const View& v, const Controls& c, Hands& hands);
    void drive(const Target& t, const View& v, const Controls& c, Hands& hands, double now);

    double car_moving_at_ = -1.0;
};

}  // namespace rr::bot
