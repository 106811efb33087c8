#pragma once
// Playing a mission the way a player (or a script) does: moving the robot or the car onto
// a named object and letting the triggers fire.

#include "mission/trigger_manager.hpp"
#include "mission_fixture.hpp"
#include "scenes/gameplay_levels.hpp"

#include <stdexcept>
#include <string>

namespace rr::testing {

// The shown object of that name, as the scripts' paths find it.
inline platform::GameObject& shown_obj(Mission& m, std::string_view name) {
    if (auto* o = m.engine().find(name)) return *o;
    throw std::runtime_error("nothing shown is named " + std::string(name));
}

// Puts `who` on `where` and runs `then` seconds.
inline void move_to(Mission& m, platform::GameObject& who, std::string_view where, double then) {
    who.transform().set_position(shown_obj(m, where).transform().position());
    m.run(then);
}

inline platform::GameObject& robot(Mission& m) {
    return *m.setup().robot[0];
}
inline platform::GameObject& car(Mission& m) {
    return *m.setup().carObjects[0];
}

// Child k of the running rescue level.
inline platform::GameObject& level_child(Mission& m, int k) {
    return m.setup().levels[m.setup().currentLevel]->child(k);
}

// A whole switch: the hand-over comes at 2.5 s, the fade ends at 5 s.
inline constexpr double kSwitch = TriggerManager::kFadeEnd + 0.2;
inline constexpr double kPark = 1.0 / TriggerManager::kFillPerSecond + 0.2;  // a full fill

}  // namespace rr::testing
