#pragma once
// The main menu (build index 1, "MainMenu", also loaded as "MENU"): on to the vehicle
// selection, the sound switch, the quit panel, the privacy, rating and more-games links.

#include "engine/scene.hpp"

namespace rr::scenes {

inline constexpr int kMainMenuIndex = 1;
inline constexpr char kMainMenuName[] = "MainMenu";
inline constexpr char kMainMenuAlias[] = "MENU";

void build_main_menu_scene(platform::Scene& scene);

}  // namespace rr::scenes
