#pragma once
// Reaching what a screen component was given in the scene (see engine/scene_refs.hpp for
// how a gap in the scene data is handled), and by-name handlers for scene controls.

#include "engine/component.hpp"
#include "engine/scene_refs.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr::menus {

using platform::child;
using platform::entry;
using platform::hide;
using platform::ref;
using platform::show;
using platform::value_at;

// By-name handlers that take a text or a number (the console's `call`, scene controls);
// a message with another kind of argument is logged.
void expose_text(platform::Component& c, std::string name,
                 std::function<void(const std::string&)> fn);
void expose_number(platform::Component& c, std::string name, std::function<void(int)> fn);

}  // namespace rr::menus
