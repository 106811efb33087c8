/*
 * Runs the bot one frame at a time: look, decide, trace, then move the fingers, all from one view
 * and one reading of the clock. begin_mission comes first in each mission, as it drops the
 * planner's and pilot's memory of the last one and ties the sight to the loaded scene.
 */
#include "bot/player.hpp"

#include "engine/engine.hpp"

#include <fmt/format.h>

namespace rr::bot {

bool Player::begin_mission() {
    hands_.lift_all();
    planner_ = Planner();
    pilot_ = Pilot();
    last_step_.clear();
    ending_ = Ending::none;
    return sight_.open(engine_);
}

void Player::set_trace(std::function<void(const std::string&)> trace) {
    trace_ = std::move(trace);
    hands_.on_action = trace_;
}

Decision Player::play() {
    const double now = engine_.time();
    sight_.look(view_);
    const View& v = view_;
    ending_ = v.ending;
    const Decision d = planner_.decide(v, now);
    if (trace_) {
        if (!v.dialogue.empty() && d.kind == Decision::Kind::tap)
            trace_(fmt::format("{:7.2f} s  read \"{}\"", now, v.dialogue));
        std::string step(d.step);
        if (d.kind == Decision::Kind::go)
            step += fmt::format(": {} at ({:.0f}, {:.0f}, {:.0f}){}", place_name(d.target.place),
                                d.target.at.x, d.target.at.y, d.target.at.z,
                                d.target.zone ? "" : " on the minimap");
        // The step text holds the target in whole metres, so a target drifting from 4.2 to 4.8 is
        // traced again as a new step.
        if (step != last_step_) trace_(fmt::format("{:7.2f} s  {}", now, step));
        last_step_ = std::move(step);
    }
    hands_.begin_frame();
    pilot_.act(d, v, sight_.controls(), hands_, now);
    hands_.end_frame();
    return d;
}

}  // namespace rr::bot
