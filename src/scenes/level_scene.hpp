#pragma once
// The level selection "LEVEL": the three modes, the ten levels of each with their locks,
// and the eight-second loading display before the mission.

#include "engine/scene.hpp"

namespace rr::scenes {

inline constexpr int kLevelSelectionIndex = 8;
inline constexpr char kLevelSelectionName[] = "LEVEL";

void build_level_scene(platform::Scene& scene);

}  // namespace rr::scenes
