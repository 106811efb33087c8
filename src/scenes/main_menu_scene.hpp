#pragma once
// The main menu (build index 1, "MainMenu", also loaded as "MENU"): on to the vehicle
// selection, the sound switch, the quit panel, the privacy, rating and more-games links.

#include "menus/remote_switches.hpp"
#include "platform/scene.hpp"

#include <memory>

namespace rr::scenes {

inline constexpr int kMainMenuIndex = 1;
inline constexpr char kMainMenuName[] = "MainMenu";
inline constexpr char kMainMenuAlias[] = "MENU";

// `remote`: the switch its play button reads (the registered default when empty).
void build_main_menu_scene(platform::Scene& scene,
                           std::shared_ptr<menus::RemoteSwitches> remote = nullptr);

}  // namespace rr::scenes
