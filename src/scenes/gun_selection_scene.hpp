#pragma once
// The vehicle selection "GunSelection": the robot looks with their names, specifications,
// prices and sounds; buying, a rewarded video for coins, and the ways on.

#include "menus/menu_services.hpp"
#include "platform/scene.hpp"

#include <memory>

namespace rr::scenes {

inline constexpr int kGunSelectionIndex = 6;
inline constexpr char kGunSelectionName[] = "GunSelection";
// Seconds the entry overlay takes to fill before the models show.
inline constexpr float kGunSelectionEntrySeconds = 2.0f;

// `services`: the rewarded video (the local default when empty).
void build_gun_selection_scene(platform::Scene& scene,
                               std::shared_ptr<menus::MenuServices> services = nullptr);

}  // namespace rr::scenes
