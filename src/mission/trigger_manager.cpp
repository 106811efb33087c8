#include "mission/trigger_manager.hpp"

#include "mission/dailogs.hpp"
#include "mission/game_manager.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/scene_refs.hpp"
#include "platform/audio.hpp"
#include "platform/kit/minimap.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "state/balance_keys.hpp"

#include <string>

namespace rr {

namespace {
constexpr const char* kMe = "TriggerManager";

using mission::child;
using mission::entry;
using mission::hide;
using mission::ref;
using mission::show;
using platform::GameObject;

MyGameManager* setup() {
    return ref(MyGameManager::ins, kMe, "MyGameManager::ins");
}

// Child k of the running level's rescue root.
GameObject* level_child(MyGameManager& m, int k) {
    return child(entry(m.levels, m.currentLevel, kMe, "levels"), k, kMe);
}

GameObject* marker_of(GameObject* o) {
    return o ? platform::minimap_marker_of(*o) : nullptr;
}

void show_each(MyGameManager& m, std::initializer_list<int> robot, std::initializer_list<int> car,
               bool robot_shown) {
    for (int i : robot) show(entry(m.robot, i, kMe, "robot"), robot_shown);
    for (int i : car) show(entry(m.carObjects, i, kMe, "carObjects"), !robot_shown);
}

void minimap_follows(MyGameManager& m, GameObject* target) {
    GameObject* map = ref(m.miniMap, kMe, "miniMap");
    if (!map) return;
    if (auto* mm = map->get_component<platform::Minimap>())
        mm->target = target;
    else
        platform::game_log().errorf("{}: \"{}\" has no minimap", kMe, map->name());
}

}  // namespace

TriggerManager::TriggerManager() {
    on_message("Fuccall", [this] { Fuccall(); });
    on_message("Fading", [this] { Fading(); });
    on_message("CTR", [this] { CTR(); });
    on_message("AnimalInCar", [this] { AnimalInCar(); });
    on_message("CarToRobot", [this] { CarToRobot(); });
    on_message("RoboPick", [this] { RoboPick(); });
}

// ---------------------------------------------------------------- the rules

void TriggerManager::on_trigger_enter(platform::Collider& other) {
    const std::string& s = name();
    const std::string& e = other.name();
    MyGameManager* m = MyGameManager::ins.get();
    GAME_MANAGER* outcome = GAME_MANAGER::instance.get();

    if (s == "finish" && e == "Robot") {
        if (outcome) show(ref(outcome->sound, kMe, "sound"));
        if (auto* d = dailogs::instance.get()) hide(ref(d->UI, kMe, "UI"));
        invoke("Fuccall", 3.0);
    } else if (s == "finish" && e == "car") {
        GAME_MANAGER::isGameFail = true;
    } else if (s == "H1" && e == "Robot") {
        message_step("No free room available. Move Boy to other Hospital.");
        if (m) show(level_child(*m, 8));
    } else if (s == "Coin" && (e == "CAR" || e == "Robot")) {
        hide(&game_object());
        if (m)
            if (auto* chime = ref(m->coinSound, kMe, "coinSound")) chime->play();
        auto& store = platform::prefs();
        store.set_int(prefkeys::kCoins, store.get_int(prefkeys::kCoins, 0) + 10);
    } else if (s == "H2" && e == "Robot") {
        message_step("Doctor not available. Move Boy to other Hospital.");
        if (m) show(level_child(*m, 2));
    } else if (s == "D1" && e == "Robot") {
        message_step("Go and Rescue the Baby Girl.");
        if (m) {
            hide(entry(m->animalPickByRobot, 8, kMe, "animalPickByRobot"));
            show(level_child(*m, 4));
            show(level_child(*m, 7));
        }
    } else if (s == "D2" && e == "Robot") {
        message_step("Go and Rescue the Baby Boy.");
        if (m) {
            hide(entry(m->animalPickByRobot, 10, kMe, "animalPickByRobot"));
            show(level_child(*m, 5));
            show(level_child(*m, 8));
        }
    } else if (s == "Cube1" && e == "CAR") {
        if (m)
            if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) fill->set_fill_amount(0.0f);
        checking = true;
        freeze_car(true);
    } else if (s == "Cube3" && e == "Robot") {
        hide(&game_object());
        switch_step("RoboPick");
        freeze_car(true);
    } else if (s == "Cube2" && e == "CAR") {
        if (m)
            if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) fill->set_fill_amount(0.0f);
        isGameOver = true;
        freeze_car(true);
    } else if (s == "Cube2" && e == "Robot") {
        hide(&game_object());
        complete_mission();
    } else if (s == "CAR" && e == "Robot") {
        engine().log().info("touch");
        if (m) hide(ref(m->PickUpCarCollider, kMe, "PickUpCarCollider"));
        if (roboDrivingCheck == 1) {
            switch_step("AnimalInCar");
        } else {
            roboDrivingCheck = 1;
            switch_step("CTR");
        }
    }
}

void TriggerManager::on_trigger_stay(platform::Collider& other) {
    stay_or_leave(other.name(), true);
}

void TriggerManager::on_trigger_exit(platform::Collider& other) {
    stay_or_leave(other.name(), false);
}

void TriggerManager::stay_or_leave(const std::string& entering, bool staying) {
    if (entering != "CAR") return;
    if (name() == "Cube1")
        checking = staying;
    else if (name() == "Cube2")
        isGameOver = staying;
    else
        return;
    if (MyGameManager* m = MyGameManager::ins.get())
        if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) show(&fill->game_object());
}

// ---------------------------------------------------------------- the parking fill

void TriggerManager::update() {
    if (!checking && !isGameOver) return;
    MyGameManager* m = setup();
    platform::Image* fill = m ? ref(m->parkingImage, kMe, "parkingImage") : nullptr;
    if (!fill) return;
    fill->set_fill_amount(fill->fill_amount() +
                          kFillPerSecond * static_cast<float>(engine().delta_time()));
    if (fill->fill_amount() != 1.0f) return;
    hide(&fill->game_object());
    if (checking) {
        if (counter == 0) {
            counter = 2;
            hide(level_child(*m, 1));
            invoke("Fading", kFadeEnd);
            invoke("CarToRobot", kHandOver);
            show(ref(m->fadePnnel, kMe, "fadePnnel"));
        }
        checking = false;
    } else if (successCheck == 0) {
        isGameOver = false;
        successCheck = 1;
        complete_mission();
    }
}

// ---------------------------------------------------------------- steps

void TriggerManager::message_step(const char* text) {
    hide(&game_object());
    hide(game_object().parent());
    dailogs* d = ref(dailogs::instance, kMe, "dailogs::instance");
    if (!d) return;
    show(ref(d->chatting, kMe, "chatting"));
    if (auto* line = ref(d->dailog, kMe, "dailog")) line->text = text;
}

void TriggerManager::switch_step(const char* step) {
    if (MyGameManager* m = setup()) show(ref(m->fadePnnel, kMe, "fadePnnel"));
    invoke("Fading", kFadeEnd);
    invoke(step, kHandOver);
}

void TriggerManager::freeze_car(bool frozen) {
    MyGameManager* m = setup();
    GameObject* body = m ? entry(m->carObjects, 0, kMe, "carObjects") : nullptr;
    if (!body) return;
    if (auto* rb = body->get_component<platform::RigidBody>())
        rb->is_kinematic = frozen;
    else
        engine().log().errorf("{}: the car \"{}\" has no rigid body", kMe, body->name());
}

void TriggerManager::complete_mission() {
    GAME_MANAGER::isGameOver = true;
    if (auto* outcome = ref(GAME_MANAGER::instance, kMe, "GAME_MANAGER::instance"))
        outcome->GameComplete();
}

void TriggerManager::Fuccall() {
    complete_mission();
}

void TriggerManager::Fading() {
    if (MyGameManager* m = setup()) hide(ref(m->fadePnnel, kMe, "fadePnnel"));
    freeze_car(false);
}

void TriggerManager::CTR() {
    if (MyGameManager* m = setup()) m->ControllSwitchToCar();
}

void TriggerManager::AnimalInCar() {
    MyGameManager* m = setup();
    if (!m) return;
    minimap_follows(*m, entry(m->carObjects, 0, kMe, "carObjects"));
    m->PickAnimalsByCar();
    show_each(*m, {0, 1, 2}, {}, false);
    show_each(*m, {}, {2, 1}, false);
    hide(ref(m->PickUpCarCollider, kMe, "PickUpCarCollider"));
    show(level_child(*m, 2));
}

void TriggerManager::CarToRobot() {
    MyGameManager* m = setup();
    if (!m) return;
    GameObject* body = entry(m->robot, 0, kMe, "robot");
    minimap_follows(*m, body);
    if (GameObject* spot = entry(m->RoboPositions, m->currentLevel, kMe, "RoboPositions");
        spot && body) {
        body->transform().set_local_position(spot->transform().local_position());
        body->transform().set_rotation(spot->transform().local_rotation());
    }
    show_each(*m, {0, 1, 2}, {}, true);
    show_each(*m, {}, {2, 1}, true);
    show(level_child(*m, 4));
}

void TriggerManager::RoboPick() {
    MyGameManager* m = setup();
    if (!m) return;
    auto c = [m](int k) { return level_child(*m, k); };
    GameObject* boarding = ref(m->PickUpCarCollider, kMe, "PickUpCarCollider");
    auto boarding_marker = [boarding] { show(marker_of(boarding)); };
    const int mode = platform::prefs().get_int("Mode", 0);
    switch (m->currentLevel) {
        case 0:
            boarding_marker();
            m->PickAnimalsByRobot();
            show(boarding);
            if (mode == 1) {
                hide(c(3));
                hide(c(4));
                hide(marker_of(c(4)));
            } else if (mode == 3) {
                hide(c(8));
                hide(c(4));
                hide(marker_of(c(4)));
            }
            break;
        case 1:
        case 6:
        case 9:
            boarding_marker();
            m->PickAnimalsByRobot();
            hide(c(3));
            hide(c(4));
            hide(marker_of(c(4)));
            show(boarding);
            break;
        case 2:
        case 3:
            show(c(2));
            boarding_marker();
            m->PickAnimalsByRobot();
            hide(c(4));
            hide(c(3));
            if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) hide(&fill->game_object());
            show(boarding);
            break;
        case 4:
            show(c(2));
            boarding_marker();
            m->PickAnimalsByRobot();
            hide(c(4));
            hide(c(8));
            break;
        case 5:
            m->PickAnimalsByRobot();
            hide(c(3));
            hide(c(4));
            show(c(2));
            hide(marker_of(c(4)));
            break;
        case 7:
            m->PickAnimalsByRobot();
            show(c(7));
            hide(c(3));
            hide(c(4));
            break;
        case 8: {
            auto carried = [m](int i) {
                return entry(m->animalPickByRobot, i, kMe, "animalPickByRobot");
            };
            switch (level9Counter) {
                case 0:
                    level9Counter = 1;
                    show(carried(8));
                    hide(c(3));
                    hide(c(6));
                    show(c(11));
                    break;
                case 1:
                    level9Counter = 2;
                    show(carried(10));
                    hide(c(4));
                    hide(c(7));
                    show(c(12));
                    break;
                case 2:
                    show(carried(11));
                    hide(c(5));
                    hide(c(8));
                    show(c(2));
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace rr
