/*
 * Ties the robot controller's sprint, walk and flight callbacks to the mission's particles, run
 * power and fly buttons. Each callback does nothing while there is no set-up controller.
 */
#include "mission/robot_hooks.hpp"

#include "engine/game_object.hpp"
#include "mission/my_game_manager.hpp"

namespace rr {

namespace {
void show_all(const MyGameManager::Objects& objects, bool shown) {
    for (const auto& o : objects)
        if (auto* obj = o.get()) obj->set_active(shown);
}
}  // namespace

void bind_robot_hooks(platform::RobotController& controller) {
    controller.on_sprint_step = [] {
        if (MyGameManager* m = MyGameManager::ins.get()) {
            show_all(m->playerPartical, true);
            m->RunSpeedDown();
        }
    };
    controller.on_walk_step = [] {
        if (MyGameManager* m = MyGameManager::ins.get()) {
            show_all(m->playerPartical, false);
            m->RunSpeedUp();
        }
    };
    controller.on_flight_frame = [](bool flying) {
        MyGameManager* m = MyGameManager::ins.get();
        if (!m) return;
        // Particles come before the level test, so they follow flight on the first level too; the
        // buttons, hidden there at scene start, are not touched.
        show_all(m->playerFlyPartical, flying);
        if (m->currentLevel == 0) return;  // the first level leaves both buttons alone
        if (auto* up = m->flyButton.get()) up->set_active(!flying);
        if (auto* down = m->flyButton1.get()) down->set_active(flying);
    };
}

}  // namespace rr
