#include "scenes/build_list.hpp"

#include "scenes/first_scene.hpp"
#include "scenes/gameplay_scene.hpp"
#include "scenes/reward_wheel_scene.hpp"

namespace rr::scenes {

platform::BuildList game_build_list() {
    platform::BuildList list;
    // Scenes join the list here as they are built, each with its build index.
    list.add(0, "Splash", build_first_scene);
    list.add(kRewardWheelBuildIndex, kRewardWheelSceneName, build_reward_wheel_scene);
    list.add(5, "GamePlay", build_gameplay_scene);
    return list;
}

}  // namespace rr::scenes
