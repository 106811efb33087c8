/*
 * Sets a mission up from the stored mode and level, then switches scene objects for the trigger
 * rules and the robot callbacks. Creation publishes the instance and reads the level; the first
 * frame uses both to show a level root and put the robot on its marker. Modes 1 and 3 take their
 * root from one list and mode 2 from another, so the race steps and the car steps each look up
 * their own list with the same level index. The robot and car lists have fixed places: 0 is the
 * body, 1 the camera and 2 the controls.
 */
#include "mission/my_game_manager.hpp"

#include "mission/dailogs.hpp"
#include "mission/scene_refs.hpp"
#include "mission/trigger_manager.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/minimap.hpp"
#include "kit/waypoint_follower.hpp"
#include "state/progress_keys.hpp"
#include "state/run_state.hpp"

namespace rr {

namespace {
constexpr const char* kMe = "MyGameManager";
}

using mission::child;
using mission::entry;
using mission::hide;
using mission::ref;
using mission::show;
using platform::GameObject;

MyGameManager::MyGameManager() {
    // Delayed calls and messages find a method by its string, as invoke("Setting", 2.0) does
    // below, so a string and its callers must change together.
    on_message("Setting", [this] { Setting(); });
    on_message("SplinSetting", [this] { SplinSetting(); });
    on_message("RunSpeedDown", [this] { RunSpeedDown(); });
    on_message("RunSpeedUp", [this] { RunSpeedUp(); });
    on_message("ControllSwitchToCar", [this] { ControllSwitchToCar(); });
    on_message("PickAnimalsByRobot", [this] { PickAnimalsByRobot(); });
    on_message("PickAnimalsByCar", [this] { PickAnimalsByCar(); });
    on_message("CameraSwitching", [this] { CameraSwitching(); });
    on_message("CameraSwitchingtoSmoothFollow", [this] { CameraSwitchingtoSmoothFollow(); });
}

void MyGameManager::awake() {
    // Done at creation, so the first frame of another component can already rely on the instance
    // and the level.
    ins = this;
    currentLevel = platform::prefs().get_int(prefkeys::kClevels, 0);
}

void MyGameManager::start() {
    // Must come before the mode switch below: place_robot() moves whatever activePlayer holds.
    activePlayer = robot.empty() ? nullptr : robot[0];
    GameObject* body = entry(robot, 0, kMe, "robot");

    const int look = GunSelection::activeObjectIdx;
    GameObject* chosen = entry(Players, look, kMe, "Players");
    if (chosen && body) {
        // The controlled object stays robot[0]; only the avatar is taken over from the chosen
        // look, which needs an animator on both.
        auto* from = chosen->get_component<platform::Animator>();
        auto* to = body->get_component<platform::Animator>();
        if (from && to)
            to->avatar = from->avatar;
        else
            engine().log().errorf("{}: the robot or look {} has no animator", kMe, look);
    }

    const int mode = platform::prefs().get_int(prefkeys::kMode, 0);
    // The three-victim chain counts its pick-ups from 0 every time its level starts,
    // also when it is played again in the same run.
    if (currentLevel == 8 && (mode == 1 || mode == 3)) TriggerManager::level9Counter = 0;

    switch (mode) {
        case 1:
        case 3: {  // people or animals beside the shared rescue root
            if (mode == 1)
                show(entry(Human, currentLevel, kMe, "Human"));
            else
                show(entry(Animal, currentLevel, kMe, "Animal"));
            GameObject* root = entry(levels, currentLevel, kMe, "levels");
            show(root);
            place_robot(root);
            break;
        }
        case 2: {
            hide(ref(Traffic, kMe, "Traffic"));
            GameObject* root = entry(levels2, currentLevel, kMe, "levels2");
            show(root);
            place_robot(root);
            // The objective and its dialogue wait two seconds after the race root appears.
            invoke("Setting", 2.0);
            break;
        }
        default:
            break;  // no level: the robot stays where the scene put it
    }

    // The first level is played without these four controls. The flight callback leaves the fly
    // buttons alone on level 0, so it does not bring flyButton back.
    if (currentLevel == 0) {
        hide(ref(flyButton, kMe, "flyButton"));
        hide(ref(joystickButton, kMe, "joystickButton"));
        hide(ref(jumpButton, kMe, "jumpButton"));
        hide(ref(runButton, kMe, "runButton"));
    }
    show(chosen);
}

// Child 0 of a level root is its start marker. The position is copied in world space but the
// rotation as a local one, so a turn given to the root itself does not reach the robot. Without a
// marker or a body the robot stays where it is.
void MyGameManager::place_robot(GameObject* root) {
    GameObject* marker = child(root, 0, kMe);
    GameObject* body = activePlayer.get();
    if (!marker || !body) return;
    body->transform().set_position(marker->transform().position());
    body->transform().set_local_rotation(marker->transform().local_rotation());
}

// Mode 2 only: it reads the race roots. Child 1 of the root gives way to the objective panel as
// the conversation starts.
void MyGameManager::Setting() {
    GameObject* root = entry(levels2, currentLevel, kMe, "levels2");
    hide(child(root, 1, kMe));
    show(ref(objectivePanel, kMe, "objectivePanel"));
    if (auto* d = ref(dailogs::instance, kMe, "dailogs::instance")) d->StartConversation();
}

// Child 2 of a race root is the runner, and enabling its follower sets it going along its route.
void MyGameManager::SplinSetting() {
    GameObject* runner = child(entry(levels2, currentLevel, kMe, "levels2"), 2, kMe);
    if (!runner) return;
    if (auto* follower = runner->get_component<platform::WaypointFollower>())
        follower->set_enabled(true);
    else
        engine().log().errorf("{}: \"{}\" has no waypoint follower", kMe, runner->name());
}

void MyGameManager::RunSpeedDown() {
    platform::Slider* bar = ref(runPower, kMe, "runPower");
    if (!bar) return;
    bar->set_value(bar->value() - 0.1f);
    // The test is for exactly 0, so it depends on the slider stopping at a lower end of 0.
    if (bar->value() == 0.0f) hide(ref(runButton, kMe, "runButton"));
}

void MyGameManager::RunSpeedUp() {
    platform::Slider* bar = ref(runPower, kMe, "runPower");
    if (!bar) return;
    bar->set_value(bar->value() + 0.25f);
    // Power comes back in steps of 0.25 and the button only past 50. From an empty bar, 200 calls
    // give 50.0 and leave it hidden; call 201 gives 50.25 and shows it.
    if (bar->value() > 50.0f) show(ref(runButton, kMe, "runButton"));
}

void MyGameManager::ControllSwitchToCar() {
    // The car's body, entry 0, is not switched: it stands in the world all along. Only its camera
    // and controls come on, while all three robot entries go off.
    for (int i : {1, 2}) show(entry(carObjects, i, kMe, "carObjects"));
    for (int i : {0, 1, 2}) hide(entry(robot, i, kMe, "robot"));
    GameObject* root = entry(levels, currentLevel, kMe, "levels");
    show(child(root, 1, kMe));
    if (GameObject* map = ref(miniMap, kMe, "miniMap"))
        if (auto* mm = map->get_component<platform::Minimap>())
            mm->target = entry(carObjects, 0, kMe, "carObjects");
    // Level index 3 opens child 3 as well as child 1 once the car is taken.
    if (currentLevel == 3) show(child(root, 3, kMe));
}

// Mode picks the list, level picks the entry. Level index 8 does not come through here: its
// pick-up step shows entries 8, 10 and 11 of animalPickByRobot itself.
void MyGameManager::PickAnimalsByRobot() {
    show(ref(Container, kMe, "Container"));
    switch (platform::prefs().get_int(prefkeys::kMode, 0)) {
        case 1:
            show(entry(animalPickByRobot, currentLevel, kMe, "animalPickByRobot"));
            break;
        case 3:
            show(entry(RealAnimalpickByRobot, currentLevel, kMe, "RealAnimalpickByRobot"));
            break;
        default:
            break;
    }
}

void MyGameManager::PickAnimalsByCar() {
    show(entry(animalPickByCar, currentLevel, kMe, "animalPickByCar"));
}

void MyGameManager::CameraSwitching() {
    robot_camera(true);
}

void MyGameManager::CameraSwitchingtoSmoothFollow() {
    robot_camera(false);
}

void MyGameManager::robot_camera(bool orbit) {
    GameObject* camera = entry(robot, 1, kMe, "robot");
    if (!camera) return;
    auto* around = camera->get_component<platform::OrbitCamera>();
    auto* behind = camera->get_component<platform::SmoothFollowCamera>();
    // Both cameras must be there before either is touched, so a call leaves exactly one enabled or
    // changes nothing.
    if (!around || !behind) {
        engine().log().errorf("{}: the robot camera lacks one of its two cameras", kMe);
        return;
    }
    around->set_enabled(orbit);
    behind->set_enabled(!orbit);
}

}  // namespace rr
