/*
 * Moves a mission forward when the robot or a car touches a trigger. The same component serves
 * every trigger and picks its action from its own object's name and the name of what entered. In a
 * rescue the robot takes the car, parks it in Cube1, gets out, reaches the victim at Cube3, boards
 * again and delivers at Cube2. Parking runs through a fill image advanced each frame, and changes
 * between robot and car are delayed steps behind a fade panel. Every success ends in
 * complete_mission().
 */
#include "mission/trigger_manager.hpp"

#include "mission/dailogs.hpp"
#include "mission/game_manager.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/scene_refs.hpp"
#include "engine/audio.hpp"
#include "kit/minimap.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "state/balance_keys.hpp"

#include <string>
#include <string_view>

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
    // Reads the root list of modes 1 and 3, so a step that calls this has no meaning in a race.
    return child(entry(m.levels, m.currentLevel, kMe, "levels"), k, kMe);
}

// Passes null through, so a lookup that found nothing can be nested in show() or hide().
GameObject* marker_of(GameObject* o) {
    return o ? platform::minimap_marker_of(*o) : nullptr;
}

// One flag drives both lists in opposite directions: with robot_shown false the listed robot
// entries are hidden and the listed car entries shown.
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
    // switch_step() hands its step name to invoke(), so every delayed step must be registered here
    // under the same string.
    on_message("Fuccall", [this] { Fuccall(); });
    on_message("Fading", [this] { Fading(); });
    on_message("CTR", [this] { CTR(); });
    on_message("AnimalInCar", [this] { AnimalInCar(); });
    on_message("CarToRobot", [this] { CarToRobot(); });
    on_message("RoboPick", [this] { RoboPick(); });
}

// ---------------------------------------------------------------- the rules

// The entry rules in the order they are tried; the first whose trigger name and entering
// name both match is applied, and none may match at all.
struct TriggerManager::EntryRule {
    std::string_view trigger;
    std::string_view entering;
    std::string_view or_entering;  // a second accepted name, or empty
    // The controller passed in may be null, because on_trigger_enter() does not test it; the rules
    // that use it check first.
    void (TriggerManager::*apply)(MyGameManager* m);
};

// Case matters: at the finish "car" is the rival runner, while "CAR" is the car the player drives.
// Cube2 has two rules, since a car must stand through the fill and a robot on foot delivers at
// once. No pair of names occurs twice, so the order does not change the result at present.
const TriggerManager::EntryRule TriggerManager::kEntryRules[] = {
    {"finish", "Robot", {}, &TriggerManager::robot_at_finish},
    {"finish", "car", {}, &TriggerManager::opponent_at_finish},
    {"H1", "Robot", {}, &TriggerManager::hospital_full},
    {"Coin", "CAR", "Robot", &TriggerManager::coin_picked},
    {"H2", "Robot", {}, &TriggerManager::no_doctor},
    {"D1", "Robot", {}, &TriggerManager::first_doctor},
    {"D2", "Robot", {}, &TriggerManager::second_doctor},
    {"Cube1", "CAR", {}, &TriggerManager::car_into_parking},
    {"Cube3", "Robot", {}, &TriggerManager::robot_at_victim},
    {"Cube2", "CAR", {}, &TriggerManager::car_into_delivery},
    {"Cube2", "Robot", {}, &TriggerManager::robot_into_delivery},
    {"CAR", "Robot", {}, &TriggerManager::robot_at_car},
};

void TriggerManager::on_trigger_enter(platform::Collider& other) {
    const std::string& s = name();
    const std::string& e = other.name();
    for (const EntryRule& rule : kEntryRules) {
        if (s != rule.trigger) continue;
        // The test for an empty second name keeps an object without a name from matching every
        // rule that accepts only one.
        if (e != rule.entering && (rule.or_entering.empty() || e != rule.or_entering)) continue;
        (this->*rule.apply)(MyGameManager::ins.get());
        return;
    }
}

void TriggerManager::robot_at_finish(MyGameManager*) {
    robot_finished_ = true;
    if (GAME_MANAGER* outcome = ref(GAME_MANAGER::instance, kMe, "GAME_MANAGER::instance"))
        show(ref(outcome->sound, kMe, "sound"));
    if (auto* d = ref(dailogs::instance, kMe, "dailogs::instance")) hide(ref(d->UI, kMe, "UI"));
    // The win is recorded only when Fuccall runs, three seconds later; robot_finished_ holds the
    // result until then.
    invoke("Fuccall", 3.0);
}

void TriggerManager::opponent_at_finish(MyGameManager*) {
    // The race is decided at the line: a runner arriving during the robot's three seconds
    // of fanfare came second.
    if (robot_finished_) {
        engine().log().infof("{}: \"car\" reached the finish after the robot", kMe);
        return;
    }
    // The same flag the countdown raises when time runs out.
    GAME_MANAGER::isGameFail = true;
}

void TriggerManager::hospital_full(MyGameManager* m) {
    message_step("No free room available. Move Boy to other Hospital.");
    if (m) show(level_child(*m, 8));
}

void TriggerManager::coin_picked(MyGameManager* m) {
    // Hidden first, so one coin cannot pay twice. The chime plays from the controller's audio
    // source, which hiding the coin does not silence.
    hide(&game_object());
    if (m)
        if (auto* chime = ref(m->coinSound, kMe, "coinSound")) chime->play();
    auto& store = platform::prefs();
    store.set_int(prefkeys::kCoins, store.get_int(prefkeys::kCoins, 0) + 10);
}

void TriggerManager::no_doctor(MyGameManager* m) {
    message_step("Doctor not available. Move Boy to other Hospital.");
    if (m) show(level_child(*m, 2));
}

// Second link of the three-victim chain: puts away carried figure 8, shown by the first pick-up,
// and opens children 4 and 7, which the next pick-up closes.
void TriggerManager::first_doctor(MyGameManager* m) {
    message_step("Go and Rescue the Baby Girl.");
    if (!m) return;
    hide(entry(m->animalPickByRobot, 8, kMe, "animalPickByRobot"));
    show(level_child(*m, 4));
    show(level_child(*m, 7));
}

// Third link: figure 10 is put away and children 5 and 8 open for the last pick-up.
void TriggerManager::second_doctor(MyGameManager* m) {
    message_step("Go and Rescue the Baby Boy.");
    if (!m) return;
    hide(entry(m->animalPickByRobot, 10, kMe, "animalPickByRobot"));
    show(level_child(*m, 5));
    show(level_child(*m, 8));
}

// Each entry starts the fill from zero. Setting checking lets update() advance it, and the frozen
// car stands still meanwhile.
void TriggerManager::car_into_parking(MyGameManager* m) {
    if (m)
        if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) fill->set_fill_amount(0.0f);
    checking = true;
    freeze_car(true);
}

void TriggerManager::robot_at_victim(MyGameManager*) {
    // Hidden first, so the robot cannot set the pick-up off again during the fade. The delayed
    // calls still have to reach this component while its object is inactive.
    hide(&game_object());
    switch_step("RoboPick");
    freeze_car(true);
}

void TriggerManager::car_into_delivery(MyGameManager* m) {
    if (m)
        if (auto* fill = ref(m->parkingImage, kMe, "parkingImage")) fill->set_fill_amount(0.0f);
    // This member only says that the delivery fill is running; the mission's own result is
    // GAME_MANAGER::isGameOver, set in complete_mission().
    isGameOver = true;
    freeze_car(true);
}

void TriggerManager::robot_into_delivery(MyGameManager*) {
    hide(&game_object());
    complete_mission();
}

void TriggerManager::robot_at_car(MyGameManager* m) {
    engine().log().info("touch");
    // Taken away so that the robot does not touch it again during the fade; RoboPick() shows it
    // once there is a passenger to load.
    if (m) hide(ref(m->PickUpCarCollider, kMe, "PickUpCarCollider"));
    // The first touch hands the wheel to the robot; every later one loads the passenger.
    if (roboDrivingCheck == 1) {
        switch_step("AnimalInCar");
    } else {
        roboDrivingCheck = 1;
        switch_step("CTR");
    }
}

void TriggerManager::board() {
    // Takes the same path as walking into the car, so a call from elsewhere must meet the same
    // conditions: the right object, active and enabled.
    if (name() != "CAR" || !is_active_and_enabled()) {
        engine().log().infof("{}: \"{}\" is no car to board now", kMe, name());
        return;
    }
    robot_at_car(MyGameManager::ins.get());
}

void TriggerManager::leave_car() {
    MyGameManager* m = setup();
    platform::Image* fill = m ? ref(m->parkingImage, kMe, "parkingImage") : nullptr;
    if (!can_leave_car() || !fill) {
        engine().log().infof("{}: the car is not parked in \"{}\"", kMe, name());
        return;
    }
    // Skips the wait by filling the image at once, then goes on exactly as update() does when the
    // fill is complete. A non-null fill implies a non-null controller, so both can be
    // dereferenced.
    fill->set_fill_amount(1.0f);
    parked(*m, *fill);
}

void TriggerManager::on_trigger_stay(platform::Collider& other) {
    stay_or_leave(other.name(), true);
}

void TriggerManager::on_trigger_exit(platform::Collider& other) {
    stay_or_leave(other.name(), false);
}

// Only the car counts here. Staying keeps the flag of this zone raised and leaving drops it, which
// stops update() from filling any further.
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
    // The exact comparison needs the fill amount to stop at 1: a last step from 0.99 to 1.01 must
    // read back as 1.
    if (fill->fill_amount() != 1.0f) return;
    parked(*m, *fill);
}

void TriggerManager::parked(MyGameManager& m, platform::Image& fill) {
    hide(&fill.game_object());
    if (checking) {
        // A car still standing in the zone raises checking again through on_trigger_stay(), so the
        // fill can complete more than once. Moving counter from 0 to 2 lets the hand-over be
        // scheduled only the first time.
        if (counter == 0) {
            counter = 2;
            hide(level_child(m, 1));
            invoke("Fading", kFadeEnd);
            invoke("CarToRobot", kHandOver);
            show(ref(m.fadePnnel, kMe, "fadePnnel"));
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
    // The trigger goes together with its parent, so the same message cannot be set off again by
    // walking back. This happens even when there is no dialogue to show the text.
    hide(&game_object());
    hide(game_object().parent());
    dailogs* d = ref(dailogs::instance, kMe, "dailogs::instance");
    if (!d) return;
    show(ref(d->chatting, kMe, "chatting"));
    if (auto* line = ref(d->dailog, kMe, "dailog")) line->text = text;
}

// Both delays count from this call: Fading takes the panel away and frees the car, and the named
// step changes the scene.
void TriggerManager::switch_step(const char* step) {
    if (MyGameManager* m = setup()) show(ref(m->fadePnnel, kMe, "fadePnnel"));
    invoke("Fading", kFadeEnd);
    invoke(step, kHandOver);
}

void TriggerManager::freeze_car(bool frozen) {
    MyGameManager* m = setup();
    GameObject* body = m ? entry(m->carObjects, 0, kMe, "carObjects") : nullptr;
    if (!body) return;
    // A kinematic body is not moved by forces, so the car holds its place until Fading() makes it
    // dynamic again.
    if (auto* rb = body->get_component<platform::RigidBody>())
        rb->is_kinematic = frozen;
    else
        engine().log().errorf("{}: the car \"{}\" has no rigid body", kMe, body->name());
}

void TriggerManager::complete_mission() {
    // Raised before GameComplete(), so code run from there already sees the mission as over, and
    // raised even if there is no outcome object.
    GAME_MANAGER::isGameOver = true;
    if (auto* outcome = ref(GAME_MANAGER::instance, kMe, "GAME_MANAGER::instance"))
        outcome->GameComplete();
}

void TriggerManager::Fuccall() {
    complete_mission();
}

void TriggerManager::Fading() {
    if (MyGameManager* m = setup()) hide(ref(m->fadePnnel, kMe, "fadePnnel"));
    // Every fade ends by releasing the car, whether or not the step that began it had frozen it.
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
    // Both calls pass false, which hides the robot's body, camera and controls first and then
    // shows the car's controls and camera. The car's body is not in the list, as it is never
    // hidden.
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
    // The robot is placed while still hidden, so it appears at the level's spot. Local values are
    // copied, and the rotation is set as a world one, so the spots are read as if body and spot
    // shared an unrotated parent.
    if (GameObject* spot = entry(m->RoboPositions, m->currentLevel, kMe, "RoboPositions");
        spot && body) {
        body->transform().set_local_position(spot->transform().local_position());
        body->transform().set_rotation(spot->transform().local_rotation());
    }
    show_each(*m, {0, 1, 2}, {}, true);
    show_each(*m, {}, {2, 1}, true);
    // Child 4 opens for the walk to the victim; RoboPick() closes it again on every level except
    // index 8, which has its own order.
    show(level_child(*m, 4));
}

// Runs once the screen has faded at the victim. It shows the passenger as carried, hides the child
// that held the waiting figure and opens the next goal. Which children these are differs by level,
// hence the long switch; its cases are level indexes from 0, so case 8 is the ninth level.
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
            // The waiting figure is under child 3 for people and under child 8 for animals, so the
            // mode decides which one leaves.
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
            // Child 2 is opened already at the pick-up here, and AnimalInCar() showing it again
            // changes nothing.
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
            // On this level child 8 is hidden with child 4, where the neighbouring cases hide
            // child 3.
            hide(c(8));
            break;
        // The boarding collider and its marker are left alone; child 2 opens while the robot is
        // still in control.
        case 5:
            m->PickAnimalsByRobot();
            hide(c(3));
            hide(c(4));
            show(c(2));
            hide(marker_of(c(4)));
            break;
        case 7:
            m->PickAnimalsByRobot();
            // Child 7 is the next thing to open on this level, in place of child 2.
            show(c(7));
            hide(c(3));
            hide(c(4));
            break;
        case 8: {
            auto carried = [m](int i) {
                return entry(m->animalPickByRobot, i, kMe, "animalPickByRobot");
            };
            // Each victim has a trigger of its own, so the count is shared by all of them. Count 0
            // carries figure 8 and opens child 11, count 1 carries figure 10 and opens child 12,
            // and count 2 carries figure 11 and opens child 2. Between them first_doctor() and
            // second_doctor() put the carried figure away and open the next victim's children.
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
                    // The count stays at 2 after the last victim; the controller's start() sets it
                    // back to 0 when the level is played again.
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
