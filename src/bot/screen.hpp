#pragma once
// What can be tapped on the screen now: buttons that are shown, enabled and interactable,
// and on top at their centre, where a finger aims.

#include <span>
#include <string_view>
#include <vector>

namespace rr::platform {

class Engine;
class GameObject;

}  // namespace rr::platform

namespace rr::bot {

bool takes_tap_now(const platform::GameObject& o);

// Every button of the loaded scenes that a tap at its centre would click now.
std::vector<platform::GameObject*> tappable_buttons(const platform::Engine& engine);

// The first button under the roots kept across scene loads (the ads and the cross-promotion
// dialogue live there) that is named one of `names` and takes a tap now, or nullptr.
platform::GameObject* kept_button(platform::Engine& engine,
                                  std::span<const std::string_view> names);

}  // namespace rr::bot
