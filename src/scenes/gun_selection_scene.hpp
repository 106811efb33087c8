#pragma once
// The vehicle selection "GunSelection": the robot looks with their names, stats cards,
// prices and sounds; buying, a rewarded video for coins, and the ways on.

#include "engine/scene.hpp"

namespace rr::scenes {

inline constexpr int kGunSelectionIndex = 6;
inline constexpr char kGunSelectionName[] = "GunSelection";
// Seconds the entry overlay takes to fill before the models show.
inline constexpr float kGunSelectionEntrySeconds = 2.0f;

void build_gun_selection_scene(platform::Scene& scene);

}  // namespace rr::scenes
