#pragma once
// The mission frame the benchmarks time: "GamePlay" from the game's build list (the
// first rescue level unless asked for another), the opening dialogue closed so the
// countdown runs, and the robot at the wheel of the car, which drives round in circles at
// full throttle through the town traffic.

#include "mission/my_game_manager.hpp"
#include "mission/trigger_manager.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"

#include <cstdlib>

namespace rr::bench {

inline constexpr double kFps = 60.0;
inline constexpr double kDt = 1.0 / kFps;

// Starts level `level` of mode `mode` and closes its opening dialogue (and the movement
// tutorial a level opens over the controls), so that the countdown runs and the robot
// stands at the start; false (with `why`) when a step did not happen.
inline bool start_mission(platform::Engine& e, const char*& why, int mode = 1, int level = 0) {
    using platform::GameObject;
    const char* assets = std::getenv("RR_ASSETS");
    e.app().set_assets_path(assets ? assets : RR_SOURCE_DIR "/assets");
    e.prefs().set_int("Mode", mode);
    e.prefs().set_int("Clevels", level);
    if (!e.load_scene("GamePlay")) return why = "no GamePlay scene", false;
    e.step(kDt);
    rr::MyGameManager* setup = rr::MyGameManager::ins.get();
    if (!setup) return why = "no mission set-up", false;
    for (int n = 0; n < 20 * kFps && !setup->objectivePanel->active_self(); ++n) e.step(kDt);
    GameObject* close = e.find("offPanal");
    platform::Button* tap = close ? close->get_component<platform::Button>() : nullptr;
    if (!tap || !tap->click()) return why = "the opening dialogue never came up", false;
    for (const auto& tutorial : setup->tutorials) {
        if (!tutorial || !tutorial->active_in_hierarchy()) continue;
        GameObject* off = tutorial->find_child("OffTutorial");
        platform::Button* close_tutorial = off ? off->get_component<platform::Button>() : nullptr;
        if (!close_tutorial || !close_tutorial->click()) return why = "a tutorial that does not close", false;
    }
    return true;
}

// Plays the mission up to the drive; false (with `why`) when a step did not happen.
inline bool start_drive(platform::Engine& e, const char*& why, int mode = 1, int level = 0) {
    using platform::GameObject;
    auto run = [&](double seconds) { e.run_for(seconds, kFps); };
    if (!start_mission(e, why, mode, level)) return false;
    rr::MyGameManager* setup = rr::MyGameManager::ins.get();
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
