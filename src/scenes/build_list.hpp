#pragma once
// The game's build list: every scene the game can load, with its index and name.

#include "engine/scene.hpp"

namespace rr::scenes {

platform::BuildList game_build_list();

}  // namespace rr::scenes
