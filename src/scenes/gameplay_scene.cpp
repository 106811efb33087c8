/*
 * Builds the whole mission scene from a loaded level set, or a single refusal screen when that set
 * cannot be had. The controllers are created first; the builders then hang level roots, robot,
 * car, traffic and screen controls on them through pointers and lists. Entry i of a per-level list
 * belongs to level i. The robot and the car each leave a third slot empty until the HUD has made
 * their controls, so the world has to be built before the screen. The stored mode and level are
 * read while building and decide where the car stands, the time limits and the reach of the
 * minimap.
 */
#include "scenes/gameplay_scene.hpp"

#include "ads/placements.hpp"
#include "engine/engine.hpp"
#include "mission/dailogs.hpp"
#include "mission/game_manager.hpp"
#include "mission/hud.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/robot_hooks.hpp"
#include "mission/small_behaviours.hpp"
#include "mission/timer.hpp"
#include "mission/trigger_manager.hpp"
#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/mesh_renderer.hpp"
#include "kit/robot_controller.hpp"
#include "kit/sound_cues.hpp"
#include "kit/waypoint_follower.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "remote/remote_value_handler_by_timer.hpp"
#include "scenes/ad_objects.hpp"
#include "scenes/gameplay_levels.hpp"
#include "scenes/robot_looks.hpp"
#include "scenes/widgets.hpp"
#include "state/progress_keys.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <string_view>
#include <memory>
#include <optional>
#include <string>

namespace rr::scenes {

namespace {

using namespace widgets;
using platform::Button;
using platform::GameObject;
using platform::Ref;
using platform::Scene;
using namespace gameplay;

// ---------------------------------------------------------------- screen layout
// On the 1280 x 720 reference screen, y up: the stick bottom-left, the action buttons
// bottom-right, pause and the camera buttons top-right, the clock top-centre. Panels cover
// the whole screen with a dim that takes every tap their own buttons do not.

constexpr glm::vec2 kHudButton{100, 80};
constexpr glm::vec2 kPanelButton{220, 90};
// Shared by the robot's stick and the car's, so the thumb finds both at one spot; the power gauge
// lines up on the same x.
constexpr glm::vec2 kStickAt{200, 190}, kStick{260, 260};

// The position is in world space but the yaw is local to the parent. The two agree with a world
// heading only while none of the parents is turned, which holds for the roots and markers built
// here.
void place(GameObject& o, glm::vec3 world, float yaw = 0.0f) {
    o.transform().set_position(world);
    o.transform().set_local_euler_angles({0.0f, yaw, 0.0f});
}

// The box is centred on the object's origin unless `centre` moves it. A standing figure 2 m tall
// passes {0, 1, 0}, so that its box runs from 0 to 2 m and the origin stays at its feet.
void add_box(GameObject& o, glm::vec3 size, bool trigger, glm::vec3 centre = {0, 0, 0}) {
    auto& c = o.add_component<platform::BoxCollider>();
    c.size = size;
    c.center = centre;
    c.is_trigger = trigger;
}

// Gives the object an animator that starts in "Idle" and then the shape that goes with the same
// avatar name. It adds no collider, so a figure that must block or be touched needs add_box as
// well.
void add_figure(GameObject& o, const std::string& avatar) {
    auto& anim = o.add_component<platform::Animator>();
    anim.avatar = std::make_shared<platform::Avatar>(platform::Avatar{avatar});
    anim.play("Idle");
    dress_figure(o, avatar);
}

// Makes an 8 x 8 texture of one flat colour. Channels must lie from 0 to 1, as they are scaled to
// a byte and cut, not rounded: 0.55 gives 140.25, stored as 140.
std::shared_ptr<platform::Texture> painted(std::string name, glm::vec4 rgba) {
    auto t = platform::Texture::blank(std::move(name), 8, 8);
    // Steps one four-byte pixel at a time; the p + 3 test keeps the inner loop inside the buffer.
    for (std::size_t p = 0; p + 3 < t->rgba.size(); p += 4)
        for (int k = 0; k < 4; ++k) t->rgba[p + k] = static_cast<std::uint8_t>(rgba[k] * 255.0f);
    return t;
}

// The five robot looks: name and paint of head and body.
struct Look {
    const char* name;
    glm::vec4 head, body;
};
// The order counts: build_robot turns entry i into head texture i and body texture i, so moving a
// row changes which paint an index stands for.
constexpr std::array<Look, kRobotLooks> kLooks = {{
    {"Steel", {0.80f, 0.82f, 0.85f, 1}, {0.55f, 0.58f, 0.62f, 1}},
    {"Blaze", {0.95f, 0.35f, 0.20f, 1}, {0.70f, 0.15f, 0.10f, 1}},
    {"Volt", {1.00f, 0.85f, 0.10f, 1}, {0.25f, 0.25f, 0.25f, 1}},
    {"Frost", {0.60f, 0.85f, 1.00f, 1}, {0.15f, 0.35f, 0.75f, 1}},
    {"Jungle", {0.45f, 0.80f, 0.30f, 1}, {0.20f, 0.45f, 0.15f, 1}},
}};

// Borrowed pointers to components sitting on scene objects, bundled only while the scene is built.
// Callbacks that outlive the build capture a Ref made from a pointer, not this struct.
struct Controllers {
    MyGameManager* setup;
    GAME_MANAGER* outcome;
    TIMER* timer;
    dailogs* dialogue;
};

// ---------------------------------------------------------------- level roots

void build_rescue_roots(Scene& scene, MyGameManager& m, const levels::LevelSet& set) {
    // Both holders stay active; what is hidden is each level root beneath the first. The markers
    // are kept apart from the roots so that they can be used whichever level is showing.
    GameObject& holder = scene.create("RescueLevels");
    GameObject& markers = scene.create("Markers");  // at the origin: local is world
    for (int i = 0; i < kLevelCount; ++i) {
        const levels::RescueLevel& lv = set.rescue[static_cast<std::size_t>(i)];
        GameObject& root = child(holder, element("levels", i), false);
        // The root is placed before it gets children: pieces are given positions relative to the
        // level's start, while victims are set in world space and would be carried off if the root
        // moved afterwards.
        root.transform().set_position(lv.start);
        // Has to be the first child. It takes index 0, which is why the pieces below are numbered
        // from 1.
        GameObject& start = child(root, "StartPoint");
        start.transform().set_local_euler_angles({0, lv.start_yaw, 0});
        // Children 1 to 12: the level's pieces, or empty places the mission steps can
        // still show and hide.
        std::array<const levels::Piece*, kRescueChildren> by_index{};
        // Sorts the pieces by the child index they ask for, since the data may list them in
        // another order. Each index must be from 1 to kRescueChildren - 1, slot 0 being the start
        // point. If two pieces named the same child, the later one would win.
        for (const levels::Piece& p : lv.pieces) by_index[static_cast<std::size_t>(p.child)] = &p;
        for (int k = 1; k < kRescueChildren; ++k) {
            const levels::Piece* p = by_index[static_cast<std::size_t>(k)];
            // Children are made in index order and gaps are filled with hidden placeholders, so
            // that a child's index stays equal to its piece's number. With pieces 1 and 3 only,
            // the root holds StartPoint, piece 1, "Step2", piece 3; without the filler, piece 3
            // would slide to index 2.
            GameObject& c = child(root, p ? p->name : "Step" + std::to_string(k), p && p->shown);
            if (p) {
                // The place comes before fill_piece, which expects a child that is already named
                // and placed.
                c.transform().set_local_position(p->at);
                fill_piece(c, *p);
            }
        }
        // Pushed once per pass, so the position in the list is the level number. The same holds
        // for the five other lists filled in this loop; skipping a level in one of them would
        // shift all its later entries.
        m.levels.push_back(&root);

        // The victims wait under a child the pick-up hides, and leave their spot with it.
        GameObject& human = child(root.child(lv.person_holder), element("Human", i), false);
        // Set in world space after parenting, so the victim stands at lv.victim wherever its
        // holder piece is. It shows only when the root, the holder and the victim itself are all
        // active; the last starts hidden. The person and the dog of a level share this one spot.
        place(human, lv.victim);
        add_figure(child(human, "Person"), "PersonAvatar");
        m.Human.push_back(&human);
        GameObject& animal = child(root.child(lv.animal_holder), element("Animal", i), false);
        place(animal, lv.victim);
        add_figure(child(animal, "Dog"), "DogAvatar");
        m.Animal.push_back(&animal);

        GameObject& back = child(markers, element("RoboPositions", i));
        place(back, lv.robot_back, lv.robot_back_yaw);
        m.RoboPositions.push_back(&back);
        GameObject& car = child(markers, element("carPositions", i));
        place(car, lv.car, lv.car_yaw);
        m.carPositions.push_back(&car);
    }
    GameObject& respawn = child(markers, "reSpanPosition");
    // Worked out from the mode and level stored at build time, both 0 when nothing is stored. A
    // level chosen later needs the marker moved or the scene built again.
    place(respawn, car_reset_spot(set, platform::prefs().get_int(prefkeys::kMode, 0),
                                  platform::prefs().get_int(prefkeys::kClevels, 0)));
    m.reSpanPosition = &respawn;
}

// Turns each race route into a start point, a gate, a timed rival and a finish. A route needs at
// least two points, the first two must differ, and the first leg must not point straight up or
// down, or the directions below cannot be normalised.
void build_race_roots(Scene& scene, MyGameManager& m, const levels::LevelSet& set) {
    GameObject& holder = scene.create("RaceLevels");
    for (int i = 0; i < kLevelCount; ++i) {
        const levels::RaceLevel& race = set.race[static_cast<std::size_t>(i)];
        const glm::vec3 from = race.route.front();
        const glm::vec3 ahead = glm::normalize(race.route[1] - from);
        // Horizontal and square to the first leg: for a leg along +z it is +x, for a leg along +x
        // it is -z.
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
        // Heading measured from +z towards +x, the order of arguments that atan2 needs for it: a
        // leg along +z gives 0 degrees, one along +x gives 90.
        const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z));

        GameObject& root = child(holder, element("levels2", i), false);
        root.transform().set_position(from);
        GameObject& start = child(root, "StartPoint");
        // The start point goes 2 m to one side of the route and the runner 2 m to the other, so
        // they set off level with each other and 4 m apart.
        start.transform().set_local_position(-side * 2.0f);
        start.transform().set_local_euler_angles({0, yaw, 0});
        // The start line: it lifts two seconds after the level opens.
        GameObject& gate = child(root, "StartGate");
        gate.transform().set_local_position(ahead * 3.0f);
        // The runner: named "car", the name the finish knows its rivals by.
        GameObject& runner = child(root, "car");
        runner.transform().set_local_position(side * 2.0f);
        runner.transform().set_local_euler_angles({0, yaw, 0});
        // The runner is a solid box of the same size as the robot's, not a trigger.
        add_box(runner, {0.8f, 2.0f, 0.8f}, false, {0, 1, 0});
        add_figure(runner, "RunnerAvatar");
        auto& follower = runner.add_component<platform::WaypointFollower>();
        float length = 0.0f;
        // Starts at point 1 because the runner already stands beside point 0. Every point is moved
        // by the same offset, taken from the first leg, so the path is a parallel copy of the
        // route. Its legs keep their lengths, and the length summed on the unshifted route is also
        // the runner's.
        for (std::size_t k = 1; k < race.route.size(); ++k) {
            follower.path.push_back(race.route[k] + side * 2.0f);
            length += glm::length(race.route[k] - race.route[k - 1]);
        }
        // The pace that covers the whole path in the time the level gives, for example 5 m/s for
        // 300 m in 60 seconds. runner_seconds must be above zero.
        follower.speed = length / race.runner_seconds;
        follower.set_enabled(false);  // it sets off after the count
        GameObject& finish = child(root, "finish");
        // A world position, unlike the local ones above, because route points are in world space.
        // The trigger volume is made before show_zone, since the glowing zone spans it.
        finish.transform().set_position(race.route.back());
        make_trigger(finish, {8, 4, 4});
        make_marker(finish, "finish", {0, 1, 0, 1});
        show_zone(finish, {0, 1, 0, 1});
        m.levels2.push_back(&root);
    }
}

// ---------------------------------------------------------------- robot and car

platform::RobotController& build_robot(Scene& scene, MyGameManager& m) {
    // Makes the body with its figure, paints, carried loads, camera and sounds, and returns the
    // controller so that build_hud can tie the stick and buttons to it.
    GameObject& body = scene.create("Robot");
    add_box(body, {0.8f, 2.0f, 0.8f}, false, {0, 1, 0});
    add_figure(body, "RobotAvatar");
    auto& controller = body.add_component<platform::RobotController>();
    bind_robot_hooks(controller);

    // The manager and the mesh renderers below hold the same two materials, so setting
    // main_texture through headMaterial or bodyMaterial repaints the robot at once. Giving a
    // renderer a material of its own would break that link. Until a look is applied the robot
    // wears the two plain greys.
    m.headMaterial = std::make_shared<platform::Material>();
    m.headMaterial->name = "RobotHead";
    m.headMaterial->main_texture = painted("RobotHeadPlain", {0.7f, 0.7f, 0.7f, 1});
    m.bodyMaterial = std::make_shared<platform::Material>();
    m.bodyMaterial->name = "RobotBody";
    m.bodyMaterial->main_texture = painted("RobotBodyPlain", {0.5f, 0.5f, 0.5f, 1});
    auto& head = child(body, "Head").add_component<platform::MeshRenderer>();
    head.mesh = "RobotHead";
    head.materials = {m.headMaterial};
    auto& torso = child(body, "Body").add_component<platform::MeshRenderer>();
    torso.mesh = "RobotBody";
    torso.materials = {m.bodyMaterial};

    // Head and body textures are pushed in pairs, so one look index serves both lists.
    for (int i = 0; i < kRobotLooks; ++i) {
        const Look& look = kLooks[static_cast<std::size_t>(i)];
        m.headTexture.push_back(painted(std::string(look.name) + "Head", look.head));
        m.bodyTexture.push_back(painted(std::string(look.name) + "Body", look.body));
    }
    // Every look the vehicle selection sells.
    for (int i = 0; i < kSelectableLooks; ++i) {
        // These shapes are counted by kSelectableLooks and the paints above by kRobotLooks. They
        // are separate lists, so an index must be checked against the one it is used on.
        GameObject& shape = child(body, element("Players", i), false);
        add_figure(shape,
                   std::string(kRobotLookCatalogue[static_cast<std::size_t>(i)].name) + "Avatar");
        m.Players.push_back(&shape);
    }

    // The holder is always up; what it holds is shown piece by piece (the three-victim
    // level shows its children without a pick-up of its own).
    GameObject& carried = child(body, "Container");
    carried.transform().set_local_position({0, 1.2f, -0.4f});
    m.Container = &carried;
    // Sized by kCarriedOnRobot and not by kLevelCount, because one level uses further entries
    // besides its own. Each load starts hidden under the active holder, so showing it takes a
    // single set_active.
    for (int i = 0; i < kCarriedOnRobot; ++i)
        m.animalPickByRobot.push_back(&child(carried, element("animalPickByRobot", i), false));
    for (int i = 0; i < kLevelCount; ++i)
        m.RealAnimalpickByRobot.push_back(
            &child(carried, element("RealAnimalpickByRobot", i), false));
    for (int i = 0; i < 2; ++i) {
        m.playerPartical.push_back(&child(body, element("playerPartical", i), false));
        m.playerFlyPartical.push_back(&child(body, element("playerFlyPartical", i), false));
    }

    GameObject& camera = scene.create("RobotCamera");
    camera.set_active(false);  // until the opening dialogue is closed
    camera.add_component<platform::Camera>();
    camera.add_component<platform::OrbitCamera>().target = &body;
    // The second of two views on one camera object. Both follow the body, so this one starts
    // disabled to leave the orbit view in sole charge; switching views has to turn one off as it
    // turns the other on.
    auto& trailing = camera.add_component<platform::SmoothFollowCamera>();
    trailing.target = &body;
    trailing.set_enabled(false);
    controller.view = &camera;

    auto& sounds = body.add_component<platform::RobotSounds>();
    sounds.robot = &controller;
    sounds.playing = &camera;
    sounds.steps = &platform::add_sound(child(body, "footsteps"), "footstep");
    sounds.jets = &platform::add_sound(child(body, "jets"), "jet", true);

    // Slot 0 is the body, 1 its camera and 2 its controls. The list must have all three places
    // now, as build_hud writes slot 2 by index and reads slot 0 for the minimap.
    m.robot = {&body, &camera, nullptr};  // the controls are made with the HUD
    m.activePlayer = &body;
    return controller;
}

// Makes the car, its boarding zone, its camera and its engine sound. The stored mode and level
// settle where it stands and whether it can be boarded.
void build_car(Scene& scene, MyGameManager& m, const levels::LevelSet& set) {
    GameObject& car = scene.create("CAR");
    // The rescue car waits near the level's start; in the race, which is run on foot, it
    // stands by in the yard and cannot be boarded.
    const int mode = platform::prefs().get_int(prefkeys::kMode, 0);
    const int level = platform::prefs().get_int(prefkeys::kClevels, 0);
    const bool rescue = mode == 1 || mode == 3;
    // The range test guards the index into the rescue levels. A stored level equal to kLevelCount,
    // or a mode other than 1 and 3, falls through to the yard.
    if (rescue && level >= 0 && level < kLevelCount) {
        const levels::RescueLevel& lv = set.rescue[static_cast<std::size_t>(level)];
        place(car, lv.car, lv.car_yaw);
    } else {
        place(car, set.race_car);
    }
    add_box(car, {2.0f, 1.5f, 4.5f}, false, {0, 0.75f, 0});
    car.add_component<platform::RigidBody>();
    auto& drive = car.add_component<platform::CarController>();
    dress(car, "RescueCar", {0.95f, 0.95f, 0.95f, 1});
    // The boarding trigger rides on the car.
    GameObject& boarding = child(car, "CAR", mode != 2);
    // Larger than the solid box so that the robot can reach it from outside: 5 m against 2 m
    // leaves 1.5 m on each side, and 7 m against 4.5 m leaves 1.25 m at each end.
    add_box(boarding, {5.0f, 3.0f, 7.0f}, true, {0, 1.5f, 0});
    boarding.add_component<TriggerManager>();
    make_marker(boarding, "car", {0, 0.6f, 1, 1});

    // The trigger child has the same name as the car itself, so a search by name could meet
    // either; this pointer tells them apart.
    m.PickUpCarCollider = &boarding;
    for (int i = 0; i < kLevelCount; ++i)
        m.animalPickByCar.push_back(&child(car, element("animalPickByCar", i), false));

    GameObject& camera = scene.create("CarCamera");
    camera.set_active(false);
    camera.add_component<platform::Camera>();
    camera.add_component<platform::SmoothFollowCamera>().target = &car;
    // Same slot order as the robot's list: the car, its camera, then the driving controls that
    // build_hud fills in.
    m.carObjects = {&car, &camera, nullptr};
    auto& hum = car.add_component<platform::EngineSound>();
    hum.car = &drive;
    hum.driving = &camera;
    hum.engine = &platform::add_sound(car, "car-engine", true);
    drive.stick = nullptr;  // set with the driving controls of the HUD
}

// Puts one car on each loop of the level data. A loop must hold at least one point, as the car
// starts on its first.
void build_traffic(Scene& scene, MyGameManager& m, const levels::LevelSet& set) {
    GameObject& traffic = scene.create("Traffic");
    int n = 0;
    for (const auto& loop : set.traffic) {
        GameObject& car = child(traffic, "TrafficCar" + std::to_string(++n));
        car.transform().set_position(loop.front());
        auto& drive = car.add_component<platform::WaypointFollower>();
        drive.path = loop;
        drive.loop = true;
        drive.speed = 8.0f;
        static constexpr glm::vec4 paints[] = {{0.8f, 0.2f, 0.15f, 1},
                                               {0.2f, 0.35f, 0.8f, 1},
                                               {0.95f, 0.75f, 0.1f, 1},
                                               {0.2f, 0.6f, 0.3f, 1}};
        // The counter has already gone up for the name, so the first car, "TrafficCar1", takes
        // paint 1, the blue; the fourth wraps round to paint 0.
        dress(car, "TrafficCar", paints[static_cast<std::size_t>(n) % std::size(paints)]);
        // Wheels turning at the speed they drive: 8 m/s on wheels of 0.35 m.
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.4f, 1.4f}) {
                GameObject& wheel = child(car, "Wheel");
                // The height equals the wheel's radius, so the wheel just touches the level of the
                // car's origin.
                wheel.transform().set_local_position({x, 0.35f, z});
                // Speed over radius gives radians a second and 57.2958 turns them into degrees: 8
                // / 0.35 is about 22.9 rad/s, or some 1310 degrees a second. A change to
                // drive.speed has to be repeated here, or the wheels will seem to slip.
                wheel.add_component<tirerotate>().Tirespeed = 8.0f / 0.35f * 57.2958f;
            }
    }
    m.Traffic = &traffic;
}

// The town's ground: grass with a paler square every ten metres.
void build_ground(Scene& scene) {
    GameObject& ground = scene.create("Ground");
    auto grass = platform::Texture::blank("Grass", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Only the two low sides are pale. Where the texture repeats, the plain side of its
            // neighbour meets this band, so the grid line is two texels wide and not four.
            const bool edge = x < 2 || y < 2;
            // Byte offset of the texel, row by row with four bytes each: x = 3, y = 1 gives (64 +
            // 3) * 4 = 268.
            const std::size_t p =
                (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
            const glm::vec4 c =
                edge ? glm::vec4(0.62f, 0.7f, 0.5f, 1) : glm::vec4(0.42f, 0.62f, 0.33f, 1);
            for (int k = 0; k < 4; ++k)
                grass->rgba[p + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(c[k] * 255.0f);
        }
    // White, so that the colour leaves the grass texture as painted. The call must come before the
    // next line, because it makes the renderer and the material that receive the texture.
    dress(ground, "Ground", {1, 1, 1, 1});
    ground.get_component<platform::MeshRenderer>()->materials.front()->main_texture = grass;
}

// ---------------------------------------------------------------- screen

// A stick drawn as a ring; the frame draws its knob where the axes hold it.
void ring_stick(GameObject& stick) {
    // The object must already carry an Image, so build_hud calls touch_control on each stick
    // before this.
    auto* face = stick.get_component<platform::Image>();
    face->color = {1, 1, 1, 0.9f};
    face->corner_radius = 999.0f;
    face->ring = 6.0f;
}

// The first level starts without the stick and the jump button. In the rescue modes the
// movement tutorial hands them over; the race has no tutorial, so the HUD does when it
// comes up after "Go".
class FirstRaceControls : public platform::Component {
  public:
    // Filled by build_hud right after the component is added. The component sits on the "UI"
    // object, which is still hidden then, so both are set by the time the HUD first comes up.
    Ref<GameObject> stick, jump;
    void on_enable() override {
        // Both must match: mode 2 at level 1, or mode 1 at level 0, leaves the controls as they
        // are. Unset values read as 0, so a player with no stored mode is not taken for a racer.
        const bool first_race = platform::prefs().get_int(prefkeys::kMode, 0) == 2 &&
                                platform::prefs().get_int(prefkeys::kClevels, 0) == 0;
        if (!first_race) return;
        for (const Ref<GameObject>& o : {stick, jump})
            if (o) o->set_active(true);
    }
};

// Builds the playing screen and hands its parts to the controllers. It needs build_robot and
// build_car done first, as it reads slot 0 and writes slot 2 of both object lists.
void build_hud(GameObject& canvas, const Controllers& c, platform::RobotController& robot) {
    MyGameManager& m = *c.setup;
    // The button callbacks capture these Refs by value and test them before each use, since a
    // callback can outlive both this function and the component it calls.
    Ref<GAME_MANAGER> outcome(c.outcome);
    Ref<platform::RobotController> body(robot);

    GameObject& ui = child(canvas, "UI", false);  // shown when the opening dialogue closes
    c.dialogue->UI = &ui;
    icon_button(ui, "PAUSE", platform::icon::kPause, "",
                [outcome] {
                    if (outcome) outcome->OnButtunClick("PAUSE");
                },
                {anchor::top_right, {-70, -60}, kHudButton}, true, style::kHudButton);
    // The top 90 pixels in the middle belong to the banner.
    backing(ui, "clockChip", {anchor::top, {0, -130}, {200, 60}}, theme::kHudChip, 30);
    c.timer->timetext = &plain_text(ui, "timetext", "0:00", {anchor::top, {18, -130}, {130, 56}});
    // The clock's icon goes with its time when the outcome panels hide it.
    icon(c.timer->timetext->game_object(), "clockIcon", platform::icon::kTimer,
         {anchor::left, {-22, 0}, {40, 40}}, theme::kAccent, 34);
    c.timer->timetext->face = platform::Text::Face::Bold;
    c.timer->timetext->font_size = theme::kHeadingSize;

    // The robot's controls. Its stick, sprint and lift feed the axes only while they are up
    // and uncovered: not during the opening dialogue, the race count, a message or a panel.
    GameObject& controls = child(ui, "RobotControls");
    // Fills the slot build_robot left null, so the controls can be shown and hidden along with the
    // robot and its camera.
    m.robot[2] = &controls;

    // The sprint's power, a gauge and not a control, shown with the robot's controls.
    backing(controls, "runPowerChip", {anchor::bottom_left, {kStickAt.x, 372}, {260, 70}},
            theme::kHudChip, theme::kSmallRadius);
    plain_text(controls, "runPowerLabel", "POWER",
               {anchor::bottom_left, {kStickAt.x, 390}, {240, 26}})
        .font_size = theme::kSmallSize;
    GameObject& power =
        picture(controls, "runPower", {anchor::bottom_left, {kStickAt.x, 358}, {240, 24}})
            .game_object();
    power.get_component<platform::Image>()->color = {0, 0, 0, 0};  // the slider draws the bar
    auto& bar = power.add_component<platform::Slider>();
    // The gauge opens full, at 100 on a scale of 0 to 100.
    bar.set_range(0.0f, 100.0f);
    bar.set_value(100.0f);
    m.runPower = &bar;
    GameObject& stick =
        placed(child(controls, "joystickButton"), {anchor::bottom_left, kStickAt, kStick});
    robot.stick = &touch_control(stick, {"Horizontal", "Vertical"});
    ring_stick(stick);
    m.joystickButton = &stick;
    // Makes a click handler out of a RobotController method. The inner lambda keeps its own copies
    // of the Ref and the method pointer, so it stays valid after this function returns, and it
    // does nothing once the robot is gone.
    auto on_robot = [body](void (platform::RobotController::*act)()) {
        return [body, act] {
            if (body) (body.get()->*act)();
        };
    };
    using RC = platform::RobotController;
    // Captures by reference, which is fine because it is called only inside this function; the
    // handlers it passes on hold copies. Offsets are from the bottom-right corner, so a negative x
    // moves a button left.
    auto robot_button = [&](const char* name, void (RC::*act)(), glm::vec2 at, glm::vec2 size,
                            bool shown = true) -> GameObject& {
        return face_button(controls, name, on_robot(act), {anchor::bottom_right, at, size}, shown)
            .game_object();
    };
    m.jumpButton = &robot_button("jumpButton", &RC::jump, {-130, 130}, {150, 150});
    mark(*m.jumpButton, platform::icon::kJump, "JUMP", style::kHudButton);
    m.runButton = &robot_button("runButton", &RC::toggle_sprint, {-310, 110}, {130, 130});
    mark(*m.runButton, platform::icon::kRun, "RUN", style::kHudButton);
    // Sprint and jump are each wired twice: the click calls the controller's method, and the touch
    // control feeds the named input and is also handed to the robot.
    robot.sprint_button = &touch_control(*m.runButton, {"Sprint"});
    robot.jump_button = &touch_control(*m.jumpButton, {"Jump"});
    // Take-off and landing share a spot: one of them is up at a time.
    m.flyButton = &robot_button("flyButton", &RC::take_off, {-130, 310}, {130, 130});
    m.flyButton1 = &robot_button("flyButton1", &RC::land, {-130, 310}, {130, 130}, false);
    robot.take_off_button = &touch_control(*m.flyButton, {"Fly"});
    robot.land_button = &touch_control(*m.flyButton1, {"Fly"});
    mark(*m.flyButton, platform::icon::kFlight, "FLY", style::kHudButton);
    mark(*m.flyButton1, platform::icon::kDown, "LAND", style::kHudButton);

    // The robot camera's two views.
    Ref<MyGameManager> setup(m);
    icon_button(controls, "CameraSwitching", platform::icon::kVideoCam, "",
                [setup] {
                    if (setup) setup->CameraSwitching();
                },
                {anchor::top_right, {-190, -60}, kHudButton}, true, style::kHudButton);
    icon_button(controls, "CameraSwitchingtoSmoothFollow", platform::icon::kSwitchCamera, "",
                [setup] {
                    if (setup) setup->CameraSwitchingtoSmoothFollow();
                },
                {anchor::top_right, {-190, -160}, kHudButton}, true, style::kHudButton);  // clear of the banner's strip
    // Held while flying, it climbs.
    GameObject& lift =
        placed(child(controls, "liftButton"), {anchor::bottom_right, {-300, 290}, {130, 130}});
    // No click handler here, unlike the robot's other buttons: what matters is whether it is being
    // held, which the touch control carries.
    robot.lift_control = &touch_control(lift, {"Lift"});
    mark(lift, platform::icon::kUp, "LIFT", style::kHudButton);

    GameObject& driving = child(ui, "CarControls", false);
    backing(driving, "hintChip", {anchor::bottom, {0, 30}, {660, 44}}, theme::kHudChip, 22);
    plain_text(driving, "hint", "Steer with the stick; park inside the glowing zones.",
               {anchor::bottom, {0, 30}, {640, 40}});
    m.carObjects[2] = &driving;
    GameObject& wheel =
        placed(child(driving, "carJoystick"), {anchor::bottom_left, kStickAt, kStick});
    // Feeds the same two axes as the robot's stick. Both groups of controls must not be up
    // together, which is why the driving group starts hidden.
    auto& car_stick = touch_control(wheel, {"Horizontal", "Vertical"});
    ring_stick(wheel);
    // Completes the link build_car left null. Until then the car has no stick to read.
    if (auto* drive = m.carObjects[0]->get_component<platform::CarController>())
        drive->stick = &car_stick;

    auto& reset =
        icon_button(ui, "CarResetButton", platform::icon::kRefresh, "", nullptr,
                    {anchor::top_right, {-70, -160}, kHudButton}, true, style::kHudButton);
    // CarResetButton wants the button that was pressed, which does not exist until icon_button
    // returns. So the button is made with no handler and the listener is added afterwards.
    Ref<Button> reset_ref(reset);
    reset.add_listener([outcome, reset_ref] {
        if (outcome && reset_ref) outcome->CarResetButton(*reset_ref);
    });

    GameObject& map = placed(child(ui, "miniMap"), {anchor::top_left, {130, -130}, {220, 220}});
    auto& minimap = map.add_component<platform::Minimap>();
    minimap.target = m.robot[0];
    // Other modes keep the minimap's own default range.
    if (platform::prefs().get_int(prefkeys::kMode, 0) == 2) minimap.range = kRaceMapRange;
    m.miniMap = &map;

    // The parking fill, labelled; its chip shows with it.
    m.parkingImage = &fill_bar(ui, "parkingImage", {anchor::bottom, {0, 100}, {320, 28}}, false);
    m.parkingImage->color = theme::kAccent;
    m.parkingImage->corner_radius = 14;
    GameObject& parking = m.parkingImage->game_object();
    backing(parking, "track", {anchor::centre, {0, 16}, {360, 78}}, theme::kHudChip,
            theme::kSmallRadius);
    plain_text(parking, "label", "PARKING", {anchor::centre, {0, 34}, {300, 26}}).font_size =
        theme::kSmallSize;

    // The coin balance, under the map.
    backing(ui, "coinChip", {anchor::top_left, {130, -275}, {200, 50}}, theme::kHudChip, 25);
    icon(ui, "coinIcon", platform::icon::kCoin, {anchor::top_left, {55, -275}, {40, 40}},
         theme::kAccent, 34);
    auto& coins = plain_text(ui, "coinText", "0", {anchor::top_left, {145, -275}, {130, 44}});
    coins.face = platform::Text::Face::Bold;
    coins.font_size = theme::kLabelSize;
    ui.add_component<CoinCounter>().text = coins;

    // Boarding and leaving the car, next to the controls while they can be done.
    auto& door = ui.add_component<CarDoor>();
    // Taken before the buttons are made because their callbacks capture it. The component in turn
    // receives the finished buttons, so each side can reach the other.
    Ref<CarDoor> door_ref(door);
    constexpr ButtonStyle kDoorButton{theme::kSuccess, true, theme::kOnAction, 999.0f};
    door.get_in = icon_button(ui, "GetIn", platform::icon::kCar, "GET IN",
                              [door_ref] {
                                  if (door_ref) door_ref->GetIn();
                              },
                              {anchor::bottom_right, {-150, 455}, {220, 70}}, false, kDoorButton)
                      .game_object();
    // Same spot and size as GetIn. Both start hidden, and they must not be shown at the same time.
    door.get_out = icon_button(ui, "GetOut", platform::icon::kWalk, "GET OUT",
                               [door_ref] {
                                   if (door_ref) door_ref->GetOut();
                               },
                               {anchor::bottom_right, {-150, 455}, {220, 70}}, false, kDoorButton)
                       .game_object();

    auto& first_race = ui.add_component<FirstRaceControls>();
    // Both pointers were set earlier in this function, so this has to stay below the robot's
    // controls.
    first_race.stick = m.joystickButton;
    first_race.jump = m.jumpButton;
}

// Makes the objective line, the opening dialogue, the race count and one tutorial per level. It
// has to follow build_hud, whose stick and jump button the first tutorial hands over.
void build_dialogue(GameObject& canvas, const Controllers& c, const levels::LevelSet& set) {
    MyGameManager& m = *c.setup;
    dailogs& d = *c.dialogue;
    Ref<dailogs> talk(d);

    // The objective stays on screen below the clock once the dialogue is closed.
    GameObject& objective = child(canvas, "objectivePanel", false);
    backing(objective, "objectiveChip", {anchor::top, {0, -190}, {720, 44}}, theme::kHudChip, 22);
    plain_text(objective, "objectiveText", set.objective, {anchor::top, {0, -190}, {700, 40}});
    m.objectivePanel = &objective;
    // A child of the objective panel, so the dialogue shows only while that panel is active, and
    // hiding it alone leaves the objective line on screen.
    GameObject& chatting = cover(objective, "chatting", style::kDialogueDim);
    d.chatting = &chatting;
    backing(chatting, "panel", {anchor::bottom, {0, 200}, {1080, 340}}, theme::kSurface);
    d.dailog = &plain_text(chatting, "dailog", "", {anchor::bottom, {0, 260}, {1000, 180}});
    d.dailog->color = theme::kOnSurface;
    d.dailog->font_size = theme::kHeadingSize - 4;
    icon_button(chatting, "offPanal", platform::icon::kCheck, "OK",
                [talk] {
                    if (talk) talk->offPanal();
                },
                {anchor::bottom, {150, 80}, kPanelButton}, true, style::kGoButton);
    icon_button(chatting, "skip", platform::icon::kSkipNext, "Skip",
                [talk] {
                    if (talk) talk->skip();
                },
                {anchor::bottom, {-150, 80}, kPanelButton}, true, style::kOtherButton);
    // One line per rescue level, in level order. The two lists below hold a single line each, so a
    // level number is no index into them.
    for (const levels::RescueLevel& lv : set.rescue) d.sentences1.push_back(lv.line);
    d.sentences2 = {set.race_line};
    d.sentences3 = {set.animal_line};
    d.TypingSpeed = 0.05f;

    // The race count; its text starts at "1" and the count takes it on from there.
    auto& count = plain_text(canvas, "NoGo", "1", {anchor::centre, {0, 60}, {400, 200}});
    count.font_size = style::kCountFontSize;
    count.face = platform::Text::Face::Bold;
    count.color = theme::kAccent;
    // Switches off the text component and not its object, so the count appears by enabling the
    // component; activating the object would change nothing.
    count.set_enabled(false);
    c.outcome->NoGo = &count;

    Ref<GameObject> stick = m.joystickButton, jump = m.jumpButton;
    for (int i = 0; i < kLevelCount; ++i) {
        GameObject& panel = cover(canvas, element("tutorials", i), style::kPanelDim, false);
        backing(panel, "card", {anchor::centre, {0, 10}, {900, 400}}, theme::kSurface);
        title_text(panel, "tutorialTitle", "How to play", {anchor::centre, {0, 160}, {820, 56}},
                   theme::kOnSurface, theme::kHeadingSize);
        auto& tip = plain_text(panel, "tutorialText", set.tutorials[static_cast<std::size_t>(i)],
                               {anchor::centre, {0, 50}, {820, 150}});
        tip.color = theme::kOnSurface;
        tip.font_size = theme::kHeadingSize - 4;
        Ref<GameObject> self(panel);
        // Closing a tutorial closes the panel it is on, whichever level shows it; the
        // movement tutorial also hands over the stick and the jump button it explains.
        icon_button(panel, "OffTutorial", platform::icon::kCheck, "Got it",
                    [talk, self, i, stick, jump] {
                        if (talk) talk->OffTutorial();
                        if (self) self->set_active(false);
                        // Tests the panel's own index, captured by value for each panel, and not
                        // the stored level: only the button on the first panel ever hands over the
                        // controls.
                        if (i == 0) {
                            if (stick) stick->set_active(true);
                            if (jump) jump->set_active(true);
                        }
                    },
                    {anchor::centre, {0, -120}, kPanelButton}, true, style::kGoButton);
        m.tutorials.push_back(&panel);
    }
}

// A full-screen panel: a title above a centred row of buttons.
struct PanelButton {
    // Serves as the object's name and as the key into kPanelLooks, so a new button needs a row
    // there too.
    const char* name;
    std::function<void()> on_click;
};

// What each panel button shows: its icon, its label and its colour.
struct PanelLook {
    const char* name;
    char32_t icon;
    const char* label;
    const ButtonStyle* look;
};
// Keep RESUME first, since panel_look falls back on row 0. The three restart buttons share an icon
// and a label but need names of their own, because the name is what tells OnButtunClick which
// panel was answered.
constexpr PanelLook kPanelLooks[] = {
    {"RESUME", platform::icon::kPlay, "Resume", &style::kGoButton},
    {"HOME", platform::icon::kHome, "Home", &style::kOtherButton},
    {"NEXT", platform::icon::kSkipNext, "Next", &style::kGoButton},
    {"RESTARTWIN", platform::icon::kReplay, "Restart", &style::kMenuButton},
    {"RESTARTFAIL", platform::icon::kReplay, "Restart", &style::kGoButton},
    {"RESTARTCOMPLETE", platform::icon::kReplay, "Restart", &style::kGoButton},
    {"EXIT", platform::icon::kExit, "Exit", &style::kOtherButton},
    {"YES", platform::icon::kCheck, "Yes", &style::kStopButton},
    {"NO", platform::icon::kClose, "No", &style::kOtherButton},
};

const PanelLook& panel_look(const char* name) {
    // Compares the text and not the pointers, so equal names match wherever their literals are
    // stored.
    for (const PanelLook& l : kPanelLooks)
        if (std::string_view(l.name) == name) return l;
    return kPanelLooks[0];
}

GameObject& make_panel(GameObject& canvas, const char* name, std::string title,
                       std::vector<PanelButton> buttons, char32_t title_icon) {
    GameObject& panel = cover(canvas, name, style::kPanelDim, false);
    // Allows 260 per button and 60 for the margins, but no less than 620: two buttons need 580 and
    // get 620, three get 840.
    const float wide = std::max(620.0f, 260.0f * static_cast<float>(buttons.size()) + 60.0f);
    backing(panel, "card", {anchor::centre, {0, 50}, {wide, 360}}, theme::kSurface);
    icon(panel, "titleIcon", title_icon, {anchor::centre, {0, 175}, {70, 70}}, theme::kPrimary, 60);
    title_text(panel, "title", std::move(title), {anchor::centre, {0, 100}, {wide - 60, 70}},
               theme::kOnSurface);
    // Centres the row on the card. Two buttons start at -0.5 and stand at x = -130 and 130; three
    // start at -1 and stand at -260, 0 and 260. With buttons 220 wide that leaves gaps of 40. For
    // an empty list the value is not used, as the loop does not run.
    const float first = -0.5f * static_cast<float>(buttons.size() - 1);
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        const PanelLook& l = panel_look(buttons[k].name);
        // The list was passed by value, so each handler can be moved out of it; an entry's
        // on_click must not be used again after this call.
        icon_button(
            panel, buttons[k].name, l.icon, l.label, std::move(buttons[k].on_click),
            {anchor::centre, {(first + static_cast<float>(k)) * 260.0f, -40}, kPanelButton}, true,
            *l.look);
    }
    return panel;
}

// Makes the pause, win, fail, quit and finish panels, all hidden until the outcome controller
// shows them. It needs the timer's text from build_hud, which the win and finish panels refer to.
void build_panels(GameObject& canvas, const Controllers& c) {
    Ref<GAME_MANAGER> outcome(c.outcome);
    // Every panel button goes to the outcome controller, which also loads the scene the
    // button leads to.
    auto by_name = [outcome](const char* name) {
        // Keeps the bare pointer and not a copy of the text, so the names passed in must be string
        // literals or live as long as the buttons.
        return [outcome, name] {
            if (outcome) outcome->OnButtunClick(name);
        };
    };

    c.outcome->pausePanal =
        &make_panel(canvas, "pausePanal", "Paused",
                    {{"RESUME", by_name("RESUME")}, {"HOME", by_name("HOME")}},
                    platform::icon::kPause);
    c.outcome->pausePanal->add_component<PanelAds>();
    // Only this panel gets the sound pause; the win, fail and finish panels carry sounds of their
    // own.
    c.outcome->pausePanal->add_component<platform::PausesSound>();

    GameObject& win = make_panel(canvas, "GameWin", "Mission complete!",
                                 {{"NEXT", by_name("NEXT")},
                                  {"RESTARTWIN", by_name("RESTARTWIN")},
                                  {"EXIT", by_name("EXIT")}},
                                 platform::icon::kTrophy);
    c.outcome->GameWin = &win;
    win.add_component<PanelAds>();
    platform::add_sound(win, "win", false, true);
    // The clock has nothing more to say once the mission is won.
    win.add_component<New>().Timer = &c.timer->timetext->game_object();

    c.outcome->GameFail = &make_panel(canvas, "GameFail", "Mission failed",
                                      {{"RESTARTFAIL", by_name("RESTARTFAIL")},
                                       {"HOME", by_name("HOME")}},
                                      platform::icon::kClose);
    c.outcome->GameFail->add_component<PanelAds>();
    platform::add_sound(*c.outcome->GameFail, "fail", false, true);

    // The one panel of the five without PanelAds.
    c.outcome->ExitPanal = &make_panel(canvas, "ExitPanal", "Quit the game?",
                                       {{"YES", by_name("YES")}, {"NO", by_name("NO")}},
                                       platform::icon::kExit);

    GameObject& finish = make_panel(canvas, "GameFinish", "Every level of this mode is done!",
                                    {{"RESTARTCOMPLETE", by_name("RESTARTCOMPLETE")},
                                     {"HOME", by_name("HOME")}},
                                    platform::icon::kStar);
    c.outcome->GameFinish = &finish;
    finish.add_component<PanelAds>();
    platform::add_sound(finish, "win", false, true);
    finish.add_component<New>().Timer = &c.timer->timetext->game_object();

    // Over everything while the robot and the car change hands.
    GameObject& fade = cover(canvas, "fadePnnel", style::kBlack, false);
    // The last child the canvas receives, after the HUD, the dialogue and the other panels. A
    // cover added after it could end up in front of the fade.
    c.setup->fadePnnel = &fade;
}

// A level whose files were refused does not start: the player reads why and goes back.
void build_refusal(Scene& scene) {
    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    GameObject& panel = cover(canvas, "levelRefused", style::kPanelDim);
    plain_text(panel, "title", "This mission cannot start: its level files are damaged.",
               {anchor::centre, {0, 120}, {1000, 90}});
    // Loads the menu directly, because on this path the controllers that answer the other HOME
    // buttons have not been created.
    face_button(panel, "HOME", [] { platform::engine().load_scene("MainMenu"); },
                {anchor::centre, {0, -40}, kPanelButton});
}

}  // namespace

// Runs the builders in the order their links need. After a refusal it returns before any
// controller or world object is made, so nothing else may count on them being there.
void build_gameplay_scene(Scene& scene) {
    std::string why;
    // Must stay in scope to the end of the function: `set` is a plain reference into it and the
    // builders read from that. On failure `why` holds the reason for the log.
    const std::shared_ptr<const levels::LevelSet> loaded =
        levels::shared_levels(platform::engine().app().assets_path() + "/levels", why);
    if (!loaded) {
        platform::engine().log().errorf("GamePlay: {}", why);
        build_refusal(scene);
        return;
    }
    const levels::LevelSet& set = *loaded;
    // The controllers come first: every other object reaches them through their statics.
    Controllers c{
        &scene.create("MyGameManager").add_component<MyGameManager>(),
        &scene.create("GAME_MANAGER").add_component<GAME_MANAGER>(),
        &scene.create("TIMER").add_component<TIMER>(),
        &scene.create("dailogs").add_component<dailogs>(),
    };
    // The limits are picked by stored mode here, once; 0 stands in when none is stored.
    c.timer->play_time = set.time_limits(platform::prefs().get_int(prefkeys::kMode, 0));
    MyGameManager& m = *c.setup;

    build_rescue_roots(scene, m, set);
    build_race_roots(scene, m, set);
    platform::RobotController& robot = build_robot(scene, m);
    build_car(scene, m, set);
    build_traffic(scene, m, set);
    build_town(scene, set);

    build_ground(scene);

    GameObject& coin = scene.create("coinSound");
    auto& chime = coin.add_component<platform::AudioSource>();
    chime.clip = "coin";
    m.coinSound = &chime;
    GameObject& fanfare = scene.create("sound");
    // Made inactive before the source is added, because the source plays on awake: activating the
    // object is what starts the tune. The coin sound is left active and has to be played by a
    // call.
    fanfare.set_active(false);
    auto& tune = fanfare.add_component<platform::AudioSource>();
    tune.clip = "finish";
    tune.play_on_awake = true;
    c.outcome->sound = &fanfare;

    GameObject& canvas = scene.create("Canvas");
    canvas.add_component<platform::Canvas>();
    // These three keep this order. The HUD sets the stick and jump button that the dialogue's
    // first tutorial hands over, and the clock text that the win and finish panels take.
    build_hud(canvas, c, robot);
    build_dialogue(canvas, c, set);
    build_panels(canvas, c);

    scene.create("remotevaluehandlerbytimer").add_component<remotevaluehandlerbytimer>();
    // The cross-promotion opener by name, for the console, as the ad manager calls it.
    c.outcome->on_message("ShowCP", [] { GAME_MANAGER::ShowCP(); });
    place_ad_facade(scene);
}

}  // namespace rr::scenes
