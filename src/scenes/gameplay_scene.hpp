#pragma once
// The mission scene "GamePlay": the town, the robot and the car, the level roots of the
// three modes, the mission HUD and panels, and the four mission controllers.

#include "engine/scene.hpp"

namespace rr::scenes {

void build_gameplay_scene(platform::Scene& scene);

}  // namespace rr::scenes
