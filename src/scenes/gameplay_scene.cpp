#include "scenes/gameplay_scene.hpp"

#include "mission/dailogs.hpp"
#include "mission/game_manager.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/robot_hooks.hpp"
#include "mission/small_behaviours.hpp"
#include "mission/timer.hpp"
#include "mission/trigger_manager.hpp"
#include "platform/animation.hpp"
#include "platform/audio.hpp"
#include "platform/kit/cameras.hpp"
#include "platform/kit/car_controller.hpp"
#include "platform/kit/minimap.hpp"
#include "platform/kit/renderer.hpp"
#include "platform/kit/robot_controller.hpp"
#include "platform/kit/waypoint_follower.hpp"
#include "platform/physics.hpp"
#include "platform/ui.hpp"
#include "scenes/gameplay_levels.hpp"
#include "scenes/robot_looks.hpp"
#include "state/progress_keys.hpp"

#include <glm/geometric.hpp>

#include <array>
#include <memory>
#include <string>

namespace rr::scenes {

namespace {

using platform::Button;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using namespace gameplay;

std::string element(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

GameObject& make(GameObject& parent, std::string name, bool shown = true) {
    GameObject& o = parent.add_child(std::move(name));
    o.set_active(shown);
    return o;
}

platform::Text& make_text(GameObject& parent, std::string name, std::string text) {
    auto& t = make(parent, std::move(name)).add_component<platform::Text>();
    t.text = std::move(text);
    return t;
}

Button& make_button(GameObject& parent, std::string name, std::function<void()> on_click,
                    bool shown = true) {
    auto& b = make(parent, std::move(name), shown).add_component<Button>();
    if (on_click) b.add_listener(std::move(on_click));
    return b;
}

void place(GameObject& o, glm::vec3 world, float yaw = 0.0f) {
    o.transform().set_position(world);
    o.transform().set_local_euler_angles({0.0f, yaw, 0.0f});
}

void add_box(GameObject& o, glm::vec3 size, bool trigger, glm::vec3 centre = {0, 0, 0}) {
    auto& c = o.add_component<platform::BoxCollider>();
    c.size = size;
    c.center = centre;
    c.is_trigger = trigger;
}

void add_marker(GameObject& o, std::string label, glm::vec4 colour) {
    auto& m = make(o, "MinimapMarker").add_component<platform::MinimapMarker>();
    m.label = std::move(label);
    m.color = colour;
}

void add_figure(GameObject& o, const std::string& avatar) {
    auto& anim = o.add_component<platform::Animator>();
    anim.avatar = std::make_shared<platform::Avatar>(platform::Avatar{avatar});
    anim.play("Idle");
}

std::shared_ptr<platform::Texture> painted(std::string name, glm::vec4 rgba) {
    auto t = platform::Texture::blank(std::move(name), 8, 8);
    for (std::size_t p = 0; p + 3 < t->rgba.size(); p += 4)
        for (int k = 0; k < 4; ++k) t->rgba[p + k] = static_cast<std::uint8_t>(rgba[k] * 255.0f);
    return t;
}

// The five robot looks: name and paint of head and body.
struct Look {
    const char* name;
    glm::vec4 head, body;
};
constexpr std::array<Look, kRobotLooks> kLooks = {{
    {"Steel", {0.80f, 0.82f, 0.85f, 1}, {0.55f, 0.58f, 0.62f, 1}},
    {"Blaze", {0.95f, 0.35f, 0.20f, 1}, {0.70f, 0.15f, 0.10f, 1}},
    {"Volt", {1.00f, 0.85f, 0.10f, 1}, {0.25f, 0.25f, 0.25f, 1}},
    {"Frost", {0.60f, 0.85f, 1.00f, 1}, {0.15f, 0.35f, 0.75f, 1}},
    {"Jungle", {0.45f, 0.80f, 0.30f, 1}, {0.20f, 0.45f, 0.15f, 1}},
}};

struct Controllers {
    MyGameManager* setup;
    GAME_MANAGER* outcome;
    TIMER* timer;
    dailogs* dialogue;
};

// ---------------------------------------------------------------- level roots

void build_rescue_roots(Scene& scene, MyGameManager& m) {
    GameObject& holder = scene.create("RescueLevels");
    GameObject& markers = scene.create("Markers");  // at the origin: local is world
    for (int i = 0; i < kLevelCount; ++i) {
        const RescueLevel& lv = rescue_levels()[static_cast<std::size_t>(i)];
        GameObject& root = make(holder, element("levels", i), false);
        root.transform().set_position(lv.start);
        GameObject& start = make(root, "StartPoint");
        start.transform().set_local_euler_angles({0, lv.start_yaw, 0});
        // Children 1 to 12: the level's pieces, or empty places the mission steps can
        // still show and hide.
        std::array<const LevelPiece*, kRescueChildren> by_index{};
        for (const LevelPiece& p : lv.pieces)
            if (p.child > 0 && p.child < kRescueChildren)
                by_index[static_cast<std::size_t>(p.child)] = &p;
        for (int k = 1; k < kRescueChildren; ++k) {
            const LevelPiece* p = by_index[static_cast<std::size_t>(k)];
            GameObject& c = make(root, p ? p->name : "Step" + std::to_string(k), p && p->shown);
            if (p) {
                c.transform().set_local_position(p->at);
                if (p->fill) p->fill(c);
            }
        }
        m.levels.push_back(&root);

        // The victims wait under a child the pick-up hides, and leave their spot with it.
        GameObject& human = make(root.child(lv.person_holder), element("Human", i), false);
        place(human, lv.victim);
        add_figure(make(human, "Person"), "PersonAvatar");
        m.Human.push_back(&human);
        GameObject& animal = make(root.child(lv.animal_holder), element("Animal", i), false);
        place(animal, lv.victim);
        add_figure(make(animal, "Dog"), "DogAvatar");
        m.Animal.push_back(&animal);

        GameObject& back = make(markers, element("RoboPositions", i));
        place(back, lv.robot_back, lv.robot_back_yaw);
        m.RoboPositions.push_back(&back);
        GameObject& car = make(markers, element("carPositions", i));
        place(car, lv.car, lv.car_yaw);
        m.carPositions.push_back(&car);
    }
    GameObject& respawn = make(markers, "reSpanPosition");
    place(respawn, car_reset_spot(platform::prefs().get_int(prefkeys::kMode, 0),
                                  platform::prefs().get_int(prefkeys::kClevels, 0)));
    m.reSpanPosition = &respawn;
}

void build_race_roots(Scene& scene, MyGameManager& m) {
    GameObject& holder = scene.create("RaceLevels");
    for (int i = 0; i < kLevelCount; ++i) {
        const RaceLevel& race = race_levels()[static_cast<std::size_t>(i)];
        const glm::vec3 from = race.route.front();
        const glm::vec3 ahead = glm::normalize(race.route[1] - from);
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
        const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z));

        GameObject& root = make(holder, element("levels2", i), false);
        root.transform().set_position(from);
        GameObject& start = make(root, "StartPoint");
        start.transform().set_local_position(-side * 2.0f);
        start.transform().set_local_euler_angles({0, yaw, 0});
        // The start line: it lifts two seconds after the level opens.
        GameObject& gate = make(root, "StartGate");
        gate.transform().set_local_position(ahead * 3.0f);
        // The runner: named "car", the name the finish knows its rivals by.
        GameObject& runner = make(root, "car");
        runner.transform().set_local_position(side * 2.0f);
        runner.transform().set_local_euler_angles({0, yaw, 0});
        add_box(runner, {0.8f, 2.0f, 0.8f}, false, {0, 1, 0});
        add_figure(runner, "RunnerAvatar");
        auto& follower = runner.add_component<platform::WaypointFollower>();
        float length = 0.0f;
        for (std::size_t k = 1; k < race.route.size(); ++k) {
            follower.path.push_back(race.route[k] + side * 2.0f);
            length += glm::length(race.route[k] - race.route[k - 1]);
        }
        follower.speed = length / race.opponent_seconds;
        follower.set_enabled(false);  // it sets off after the count
        GameObject& finish = make(root, "finish");
        finish.transform().set_position(race.route.back());
        make_trigger(finish, {8, 4, 4});
        add_marker(finish, "finish", {0, 1, 0, 1});
        m.levels2.push_back(&root);
    }
}

// ---------------------------------------------------------------- robot and car

platform::RobotController& build_robot(Scene& scene, MyGameManager& m) {
    GameObject& body = scene.create("Robot");
    add_box(body, {0.8f, 2.0f, 0.8f}, false, {0, 1, 0});
    add_figure(body, "RobotAvatar");
    auto& controller = body.add_component<platform::RobotController>();
    bind_robot_hooks(controller);

    m.headMaterial = std::make_shared<platform::Material>();
    m.headMaterial->name = "RobotHead";
    m.headMaterial->main_texture = painted("RobotHeadPlain", {0.7f, 0.7f, 0.7f, 1});
    m.bodyMaterial = std::make_shared<platform::Material>();
    m.bodyMaterial->name = "RobotBody";
    m.bodyMaterial->main_texture = painted("RobotBodyPlain", {0.5f, 0.5f, 0.5f, 1});
    auto& head = make(body, "Head").add_component<platform::MeshRenderer>();
    head.mesh = "RobotHead";
    head.materials = {m.headMaterial};
    auto& torso = make(body, "Body").add_component<platform::MeshRenderer>();
    torso.mesh = "RobotBody";
    torso.materials = {m.bodyMaterial};

    for (int i = 0; i < kRobotLooks; ++i) {
        const Look& look = kLooks[static_cast<std::size_t>(i)];
        m.headTexture.push_back(painted(std::string(look.name) + "Head", look.head));
        m.bodyTexture.push_back(painted(std::string(look.name) + "Body", look.body));
    }
    // Every look the vehicle selection sells.
    for (int i = 0; i < kSelectableLooks; ++i) {
        GameObject& shape = make(body, element("Players", i), false);
        add_figure(shape,
                   std::string(kRobotLookCatalogue[static_cast<std::size_t>(i)].name) + "Avatar");
        m.Players.push_back(&shape);
    }

    // The holder is always up; what it holds is shown piece by piece (the three-victim
    // level shows its children without a pick-up of its own).
    GameObject& carried = make(body, "Container");
    carried.transform().set_local_position({0, 1.2f, -0.4f});
    m.Container = &carried;
    for (int i = 0; i < kCarriedOnRobot; ++i)
        m.animalPickByRobot.push_back(&make(carried, element("animalPickByRobot", i), false));
    for (int i = 0; i < kLevelCount; ++i)
        m.RealAnimalpickByRobot.push_back(
            &make(carried, element("RealAnimalpickByRobot", i), false));
    for (int i = 0; i < 2; ++i) {
        m.playerPartical.push_back(&make(body, element("playerPartical", i), false));
        m.playerFlyPartical.push_back(&make(body, element("playerFlyPartical", i), false));
    }

    GameObject& camera = scene.create("RobotCamera");
    camera.set_active(false);  // until the opening dialogue is closed
    camera.add_component<platform::OrbitCamera>().target = &body;
    auto& trailing = camera.add_component<platform::SmoothFollowCamera>();
    trailing.target = &body;
    trailing.set_enabled(false);
    controller.view = &camera;

    m.robot = {&body, &camera, nullptr};  // the controls are made with the HUD
    m.activePlayer = &body;
    return controller;
}

void build_car(Scene& scene, MyGameManager& m) {
    GameObject& car = scene.create("CAR");
    // The rescue car waits near the level's start; in the race, which is run on foot, it
    // stands by in the yard and cannot be boarded.
    const int mode = platform::prefs().get_int(prefkeys::kMode, 0);
    const int level = platform::prefs().get_int(prefkeys::kClevels, 0);
    const bool rescue = mode == 1 || mode == 3;
    if (rescue && level >= 0 && level < kLevelCount) {
        const RescueLevel& lv = rescue_levels()[static_cast<std::size_t>(level)];
        place(car, lv.car, lv.car_yaw);
    } else {
        place(car, {8, 0, 6});
    }
    add_box(car, {2.0f, 1.5f, 4.5f}, false, {0, 0.75f, 0});
    car.add_component<platform::RigidBody>();
    auto& drive = car.add_component<platform::CarController>();
    auto& look = car.add_component<platform::MeshRenderer>();
    look.mesh = "RescueCar";
    // The boarding trigger rides on the car.
    GameObject& boarding = make(car, "CAR", mode != 2);
    add_box(boarding, {5.0f, 3.0f, 7.0f}, true, {0, 1.5f, 0});
    boarding.add_component<TriggerManager>();
    add_marker(boarding, "car", {0, 0.6f, 1, 1});

    m.PickUpCarCollider = &boarding;
    for (int i = 0; i < kLevelCount; ++i)
        m.animalPickByCar.push_back(&make(car, element("animalPickByCar", i), false));

    GameObject& camera = scene.create("CarCamera");
    camera.set_active(false);
    camera.add_component<platform::SmoothFollowCamera>().target = &car;
    m.carObjects = {&car, &camera, nullptr};
    drive.controls = nullptr;  // set with the driving controls of the HUD
}

void build_traffic(Scene& scene, MyGameManager& m) {
    GameObject& traffic = scene.create("Traffic");
    int n = 0;
    for (const auto& loop : traffic_loops()) {
        GameObject& car = make(traffic, "TrafficCar" + std::to_string(++n));
        car.transform().set_position(loop.front());
        auto& drive = car.add_component<platform::WaypointFollower>();
        drive.path = loop;
        drive.loop = true;
        drive.speed = 8.0f;
        // Wheels turning at the speed they drive: 8 m/s on wheels of 0.35 m.
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.4f, 1.4f}) {
                GameObject& wheel = make(car, "Wheel");
                wheel.transform().set_local_position({x, 0.35f, z});
                wheel.add_component<tirerotate>().Tirespeed = 8.0f / 0.35f * 57.2958f;
            }
    }
    m.Traffic = &traffic;
}

// ---------------------------------------------------------------- screen

void build_hud(GameObject& canvas, const Controllers& c, platform::RobotController& robot) {
    MyGameManager& m = *c.setup;
    Ref<GAME_MANAGER> outcome(c.outcome);
    Ref<platform::RobotController> body(robot);

    GameObject& ui = make(canvas, "UI", false);  // shown when the opening dialogue closes
    c.dialogue->UI = &ui;
    make_button(ui, "PAUSE", [outcome] {
        if (outcome) outcome->OnButtunClick("PAUSE");
    });
    c.timer->timetext = &make_text(ui, "timetext", "0:00");

    auto& bar = make(ui, "runPower").add_component<platform::Slider>();
    bar.set_range(0.0f, 100.0f);
    bar.set_value(100.0f);
    m.runPower = &bar;

    GameObject& controls = make(ui, "RobotControls");
    m.robot[2] = &controls;
    GameObject& stick = make(controls, "joystickButton");
    m.joystickButton = &stick;
    // The robot obeys the player while its controls are up: not during the opening
    // dialogue, the race count, or once a panel ends the mission.
    robot.controls = &controls;
    auto on_robot = [body](void (platform::RobotController::*act)()) {
        return [body, act] {
            if (body) (body.get()->*act)();
        };
    };
    using RC = platform::RobotController;
    m.jumpButton = &make_button(controls, "jumpButton", on_robot(&RC::jump)).game_object();
    m.runButton = &make_button(controls, "runButton", on_robot(&RC::toggle_sprint)).game_object();
    robot.sprint_control = m.runButton;
    m.flyButton = &make_button(controls, "flyButton", on_robot(&RC::take_off)).game_object();
    m.flyButton1 = &make_button(controls, "flyButton1", on_robot(&RC::land), false).game_object();

    // The robot camera's two views.
    Ref<MyGameManager> setup(m);
    make_button(controls, "CameraSwitching", [setup] {
        if (setup) setup->CameraSwitching();
    });
    make_button(controls, "CameraSwitchingtoSmoothFollow", [setup] {
        if (setup) setup->CameraSwitchingtoSmoothFollow();
    });

    GameObject& driving = make(ui, "CarControls", false);
    make_text(driving, "hint", "Steer with the stick; park inside the glowing zones.");
    m.carObjects[2] = &driving;
    if (auto* drive = m.carObjects[0]->get_component<platform::CarController>())
        drive->controls = &driving;

    auto& reset = make_button(ui, "CarResetButton", nullptr);
    Ref<Button> reset_ref(reset);
    reset.add_listener([outcome, reset_ref] {
        if (outcome && reset_ref) outcome->CarResetButton(*reset_ref);
    });

    GameObject& map = make(ui, "miniMap");
    map.add_component<platform::Minimap>().target = m.robot[0];
    m.miniMap = &map;

    auto& parking = make(ui, "parkingImage", false).add_component<platform::Image>();
    parking.set_fill_amount(0.0f);
    m.parkingImage = &parking;
}

void build_dialogue(GameObject& canvas, const Controllers& c) {
    MyGameManager& m = *c.setup;
    dailogs& d = *c.dialogue;
    Ref<dailogs> talk(d);

    GameObject& objective = make(canvas, "objectivePanel", false);
    make_text(objective, "objectiveText", kObjectiveText);
    m.objectivePanel = &objective;
    GameObject& chatting = make(objective, "chatting");
    d.chatting = &chatting;
    d.dailog = &make_text(chatting, "dailog", "");
    make_button(chatting, "offPanal", [talk] {
        if (talk) talk->offPanal();
    });
    make_button(chatting, "skip", [talk] {
        if (talk) talk->skip();
    });
    d.sentences1.assign(kRescueLines.begin(), kRescueLines.end());
    d.sentences2 = {kRaceLine};
    d.sentences3 = {kAnimalLine};
    d.TypingSpeed = 0.05f;

    // The race count; its text starts at "1" and the count takes it on from there.
    auto& count = make_text(canvas, "NoGo", "1");
    count.font_size = 96;
    count.set_enabled(false);
    c.outcome->NoGo = &count;

    Ref<GameObject> stick = m.joystickButton, jump = m.jumpButton;
    for (int i = 0; i < kLevelCount; ++i) {
        GameObject& panel = make(canvas, element("tutorials", i), false);
        make_text(panel, "tutorialText", kTutorialTexts[static_cast<std::size_t>(i)]);
        Ref<GameObject> self(panel);
        // Closing a tutorial closes the panel it is on, whichever level shows it; the
        // movement tutorial also hands over the stick and the jump button it explains.
        make_button(panel, "OffTutorial", [talk, self, i, stick, jump] {
            if (talk) talk->OffTutorial();
            if (self) self->set_active(false);
            if (i == 0) {
                if (stick) stick->set_active(true);
                if (jump) jump->set_active(true);
            }
        });
        m.tutorials.push_back(&panel);
    }
}

void build_panels(GameObject& canvas, const Controllers& c) {
    Ref<GAME_MANAGER> outcome(c.outcome);
    platform::Engine& engine = canvas.engine();
    auto by_name = [outcome](const char* name) {
        return [outcome, name] {
            if (outcome) outcome->OnButtunClick(name);
        };
    };
    // Buttons that also change the scene: the outcome controller sees them first.
    auto and_load = [outcome, &engine](const char* name, const char* scene) {
        return [outcome, name, scene, e = &engine] {
            if (outcome) outcome->OnButtunClick(name);
            e->load_scene(scene);
        };
    };

    GameObject& pause = make(canvas, "pausePanal", false);
    make_text(pause, "title", "Paused");
    make_button(pause, "RESUME", by_name("RESUME"));
    make_button(pause, "HOME", and_load("HOME", "MainMenu"));
    c.outcome->pausePanal = &pause;

    GameObject& win = make(canvas, "GameWin", false);
    make_text(win, "title", "Mission complete!");
    make_button(win, "NEXT", by_name("NEXT"));
    make_button(win, "RESTARTWIN", and_load("RESTARTWIN", "GamePlay"));
    make_button(win, "EXIT", by_name("EXIT"));
    c.outcome->GameWin = &win;
    // The clock has nothing more to say once the mission is won.
    win.add_component<New>().Timer = &c.timer->timetext->game_object();

    GameObject& fail = make(canvas, "GameFail", false);
    make_text(fail, "title", "Mission failed");
    make_button(fail, "RESTARTFAIL", and_load("RESTARTFAIL", "GamePlay"));
    make_button(fail, "HOME", and_load("HOME", "MainMenu"));
    c.outcome->GameFail = &fail;

    GameObject& exit = make(canvas, "ExitPanal", false);
    make_text(exit, "title", "Quit the game?");
    make_button(exit, "YES", by_name("YES"));
    make_button(exit, "NO", by_name("NO"));
    c.outcome->ExitPanal = &exit;

    GameObject& finish = make(canvas, "GameFinish", false);
    make_text(finish, "title", "Every level of this mode is done!");
    make_button(finish, "RESTARTCOMPLETE", and_load("RESTARTCOMPLETE", "GamePlay"));
    make_button(finish, "HOME", and_load("HOME", "MainMenu"));
    c.outcome->GameFinish = &finish;
    finish.add_component<New>().Timer = &c.timer->timetext->game_object();

    GameObject& fade = make(canvas, "fadePnnel", false);
    fade.add_component<platform::Image>().color = {0, 0, 0, 1};
    c.setup->fadePnnel = &fade;
}

}  // namespace

void build_gameplay_scene(Scene& scene) {
    // The controllers come first: every other object reaches them through their statics.
    Controllers c{
        &scene.create("MyGameManager").add_component<MyGameManager>(),
        &scene.create("GAME_MANAGER").add_component<GAME_MANAGER>(),
        &scene.create("TIMER").add_component<TIMER>(),
        &scene.create("dailogs").add_component<dailogs>(),
    };
    c.timer->play_time.assign(kPlayTime.begin(), kPlayTime.end());
    MyGameManager& m = *c.setup;

    build_rescue_roots(scene, m);
    build_race_roots(scene, m);
    platform::RobotController& robot = build_robot(scene, m);
    build_car(scene, m);
    build_traffic(scene, m);

    GameObject& coin = scene.create("coinSound");
    auto& chime = coin.add_component<platform::AudioSource>();
    chime.clip = "coin";
    m.coinSound = &chime;
    GameObject& fanfare = scene.create("sound");
    fanfare.set_active(false);
    auto& tune = fanfare.add_component<platform::AudioSource>();
    tune.clip = "finish";
    tune.play_on_awake = true;
    c.outcome->sound = &fanfare;

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    build_hud(canvas, c, robot);
    build_dialogue(canvas, c);
    build_panels(canvas, c);
}

}  // namespace rr::scenes
