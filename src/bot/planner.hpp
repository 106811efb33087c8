#pragma once
// The bot's plan for a mission, remade every frame from what it sees: first whatever
// covers the screen is read and closed, then the situation (on foot before the first drive, on
// foot, carrying a victim, driving, driving a victim, racing) gives the places worth
// going to, in order, and the nearest place of the first kind in sight is the target.
// Its memory is what a player remembers: whether the car has been driven yet, how fast
// the rival ran when last seen, and what is being read.

#include "bot/sight.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace rr::bot {

struct Decision {
    enum class Kind { wait, tap, go, done };
    Kind kind = Kind::wait;
    platform::GameObject* button = nullptr;  // tap: what to tap
    Target target{};                         // go: where
    bool hurry = false;                      // go: sprint when the sprint button is there
    std::string_view step;                   // what the plan is doing, for the trace
};

class Planner {
  public:
    // A panel is closed once what it shows has stood still this long: a typed line is
    // read to its end.
    static constexpr double kReadSeconds = 0.5;

    // The next move given `v`, seen at game time `now`.
    Decision decide(const View& v, double now);

    bool drove() const { return drove_; }

  private:
    bool runner_threatens(const View& v, const Target& finish, double now);
    bool done_reading(const View& v, double now);

    bool drove_ = false;
    const platform::GameObject* reading_ = nullptr;  // the close button of what is read
    std::string read_;
    double read_since_ = 0.0;
    std::optional<glm::vec3> runner_seen_;
    double runner_seen_at_ = 0.0;
    float runner_speed_ = -1.0f;  // metres per second; < 0 until seen moving
};

}  // namespace rr::bot
