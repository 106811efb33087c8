#pragma once
// The build list as the console shows it: `scenes`, and the valid choices that an unknown
// name given to `load` is answered with.

#include "engine/scene.hpp"

#include <ostream>
#include <string>

namespace rr::app {

// One line a scene: its build index and its name.
void print_scenes(const platform::BuildList& list, std::ostream& out);

// "Splash (0), GamePlay (5)"; "none" for an empty list.
std::string scene_choices(const platform::BuildList& list);

}  // namespace rr::app
