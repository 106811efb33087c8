#pragma once
// Finding a scene's objects by name, shown or hidden, as the tests look at scenes.
// (Engine::find finds only the shown ones, as the game does.)

#include "engine/engine.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace rr::testing {

// The first object of that name in the loaded scenes, the active scene first; null when
// there is none.
inline platform::GameObject* find_any(const platform::Engine& e, std::string_view name) {
    platform::GameObject* found = nullptr;
    for (platform::Scene* s : e.loaded_scenes()) {
        s->for_each_object([&](platform::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

// The same, where a test cannot go on without it.
inline platform::GameObject& object_named(const platform::Engine& e, std::string_view name) {
    if (auto* o = find_any(e, name)) return *o;
    throw std::runtime_error("no object named " + std::string(name));
}

}  // namespace rr::testing
