#pragma once
// What can be tapped on the screen now: buttons that are shown, enabled and interactable,
// and on top at their centre, where a finger aims.

#include "platform/engine.hpp"

#include <vector>

namespace rr::bot {

bool takes_tap_now(const platform::GameObject& o);

// Every button of the loaded scenes that a tap at its centre would click now.
std::vector<platform::GameObject*> tappable_buttons(const platform::Engine& engine);

// The first button named `name` under the roots kept across scene loads (the ads live
// there) that takes a tap now, or nullptr.
platform::GameObject* kept_button(platform::Engine& engine, std::string_view name);

}  // namespace rr::bot
