#pragma once
// The mission frame the benchmarks time: "GamePlay" from the game's build list on the
// first rescue level, the opening dialogue closed so the countdown runs, and the robot
// at the wheel of the car, which drives round in circles at full throttle through the
// town traffic.

#include "mission/my_game_manager.hpp"
#include "mission/trigger_manager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"

#include <cstdlib>

namespace rr::bench {

inline constexpr double kFps = 60.0;
inline constexpr double kDt = 1.0 / kFps;

// Plays the mission up to the drive; false (with `why`) when a step did not happen.
inline bool start_drive(platform::Engine& e, const char*& why) {
    using platform::GameObject;
    auto run = [&](double seconds) { e.run_for(seconds, kFps); };
    const char* assets = std::getenv("RR_ASSETS");
    e.app().set_assets_path(assets ? assets : RR_SOURCE_DIR "/assets");
    e.prefs().set_int("Mode", 1);
    e.prefs().set_int("Clevels", 0);
    if (!e.load_scene("GamePlay")) return why = "no GamePlay scene", false;
    e.step(kDt);
    rr::MyGameManager* setup = rr::MyGameManager::ins.get();
    if (!setup) return why = "no mission set-up", false;
    for (int n = 0; n < 20 * kFps && !setup->objectivePanel->active_self(); ++n) e.step(kDt);
    GameObject* close = e.find("offPanal");
    platform::Button* tap = close ? close->get_component<platform::Button>() : nullptr;
    if (!tap || !tap->click()) return why = "the opening dialogue never came up", false;
    // The first level opens its movement tutorial over the controls.
    GameObject* tutorial = setup->tutorials.empty() ? nullptr : setup->tutorials[0].get();
    GameObject* off = tutorial ? tutorial->find_child("OffTutorial") : nullptr;
    platform::Button* close_tutorial = off ? off->get_component<platform::Button>() : nullptr;
    if (!close_tutorial || !close_tutorial->click()) return why = "no tutorial to close", false;

    GameObject& robot = *setup->robot[0];
    GameObject* car = e.find("CAR");
    if (!car) return why = "no car", false;
    robot.transform().set_position(car->transform().position());
    run(rr::TriggerManager::kFadeEnd + 0.2);
    if (!setup->carObjects[1]->active_self()) return why = "the robot never took the wheel", false;
    e.input().set_axis("Vertical", 1.0f);
    e.input().set_axis("Horizontal", 0.5f);
    run(5.0);  // up to speed, and every list at its working size
    return true;
}

}  // namespace rr::bench
