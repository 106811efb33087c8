#include "mission/my_game_manager.hpp"

#include "mission/dailogs.hpp"
#include "mission/scene_refs.hpp"
#include "platform/kit/waypoint_follower.hpp"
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
    on_message("Setting", [this] { Setting(); });
    on_message("SplinSetting", [this] { SplinSetting(); });
    on_message("RunSpeedDown", [this] { RunSpeedDown(); });
    on_message("RunSpeedUp", [this] { RunSpeedUp(); });
}

void MyGameManager::awake() {
    ins = this;
    currentLevel = platform::prefs().get_int(prefkeys::kClevels, 0);
}

void MyGameManager::start() {
    activePlayer = robot.empty() ? nullptr : robot[0];
    GameObject* body = entry(robot, 0, kMe, "robot");

    const int look = GunSelection::activeObjectIdx;
    GameObject* chosen = entry(Players, look, kMe, "Players");
    if (chosen && body) {
        auto* from = chosen->get_component<platform::Animator>();
        auto* to = body->get_component<platform::Animator>();
        if (from && to)
            to->avatar = from->avatar;
        else
            engine().log().errorf("{}: the robot or look {} has no animator", kMe, look);
    }

    switch (platform::prefs().get_int(prefkeys::kMode, 0)) {
        case 1: {
            show(entry(Human, currentLevel, kMe, "Human"));
            GameObject* root = entry(levels, currentLevel, kMe, "levels");
            show(root);
            place_robot(root);
            break;
        }
        case 3: {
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
            invoke("Setting", 2.0);
            break;
        }
        default:
            break;  // no level: the robot stays where the scene put it
    }

    if (currentLevel == 0) {
        hide(ref(flyButton, kMe, "flyButton"));
        hide(ref(joystickButton, kMe, "joystickButton"));
        hide(ref(jumpButton, kMe, "jumpButton"));
        hide(ref(runButton, kMe, "runButton"));
    }
    show(chosen);
}

void MyGameManager::place_robot(GameObject* root) {
    GameObject* marker = child(root, 0, kMe);
    GameObject* body = activePlayer.get();
    if (!marker || !body) return;
    body->transform().set_position(marker->transform().position());
    body->transform().set_local_rotation(marker->transform().local_rotation());
}

void MyGameManager::Setting() {
    GameObject* root = entry(levels2, currentLevel, kMe, "levels2");
    hide(child(root, 1, kMe));
    show(ref(objectivePanel, kMe, "objectivePanel"));
    if (auto* d = ref(dailogs::instance, kMe, "dailogs::instance")) d->StartConversation();
}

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
    if (bar->value() == 0.0f) hide(ref(runButton, kMe, "runButton"));
}

void MyGameManager::RunSpeedUp() {
    platform::Slider* bar = ref(runPower, kMe, "runPower");
    if (!bar) return;
    bar->set_value(bar->value() + 0.25f);
    if (bar->value() > 50.0f) show(ref(runButton, kMe, "runButton"));
}

}  // namespace rr
