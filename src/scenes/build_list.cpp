#include "scenes/build_list.hpp"

#include "scenes/first_scene.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/gun_selection_scene.hpp"
#include "scenes/level_scene.hpp"
#include "scenes/main_menu_scene.hpp"
#include "scenes/reward_wheel_scene.hpp"
#include "scenes/showroom_scene.hpp"

namespace rr::scenes {

platform::BuildList game_build_list() {
    platform::BuildList list;
    // Scenes join the list here as they are built, each with its build index. The
    // showroom sits between the vehicle and the level
    // selection: its ways on and back go by build order.
    list.add(0, "Splash", build_first_scene);
    list.add(kMainMenuIndex, kMainMenuName, build_main_menu_scene);
    list.add_alias(kMainMenuIndex, kMainMenuAlias);
    list.add(kRewardWheelBuildIndex, kRewardWheelSceneName, build_reward_wheel_scene);
    list.add(5, "GamePlay", build_gameplay_scene);
    list.add(kGunSelectionIndex, kGunSelectionName, build_gun_selection_scene);
    list.add(kShowroomIndex, kShowroomName, build_showroom_scene);
    list.add(kLevelSelectionIndex, kLevelSelectionName, build_level_scene);
    return list;
}

}  // namespace rr::scenes
