#pragma once
// The game's build list: every scene the game can load, with its index and name.

#include "menus/menu_services.hpp"
#include "platform/scene.hpp"

#include <memory>

namespace rr::scenes {

// `menu_services`: what the menu screens ask of the ads and the remote values; the local
// default when empty.
platform::BuildList game_build_list(std::shared_ptr<menus::MenuServices> menu_services = nullptr);

}  // namespace rr::scenes
