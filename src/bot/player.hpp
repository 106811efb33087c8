#pragma once
// The bot at the screen: every frame it looks at the mission, decides and moves its
// fingers. It never touches the game otherwise.

#include "bot/hands.hpp"
#include "bot/pilot.hpp"
#include "bot/planner.hpp"
#include "bot/sight.hpp"

#include <functional>
#include <string>

namespace rr::bot {

class Player {
  public:
    explicit Player(platform::Engine& engine) : engine_(engine), hands_(engine) {}

    // Starts on the mission scene now loaded; false when the scene is no mission.
    bool begin_mission();
    // Looks, decides and acts once, before the next frame runs. Returns the decision.
    Decision play();
    // How the mission ended, as the screen showed it at the last look.
    Ending ending() const { return ending_; }
    // Lifts every finger.
    void let_go() { hands_.lift_all(); }

    // Told each change of plan and each action, for a trace.
    void set_trace(std::function<void(const std::string&)> trace);

  private:
    platform::Engine& engine_;
    Hands hands_;
    Sight sight_;
    View view_;  // this frame's look, its lists kept from frame to frame
    Planner planner_;
    Pilot pilot_;
    std::function<void(const std::string&)> trace_;
    std::string last_step_;
    Ending ending_ = Ending::none;
};

}  // namespace rr::bot
