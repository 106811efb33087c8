#pragma once
// The game's build list: every scene the game can load, with its index and name.

#include "menus/remote_switches.hpp"
#include "platform/scene.hpp"

#include <memory>

namespace rr::scenes {

// `remote`: the remote switches the menus read; their registered defaults when empty.
platform::BuildList game_build_list(std::shared_ptr<menus::RemoteSwitches> remote = nullptr);

}  // namespace rr::scenes
