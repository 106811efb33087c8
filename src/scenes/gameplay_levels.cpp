#include "scenes/gameplay_levels.hpp"

#include "mission/animation_controller.hpp"
#include "mission/small_behaviours.hpp"
#include "mission/trigger_manager.hpp"
#include "engine/animation.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/minimap.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/timeline.hpp"
#include "kit/waypoint_follower.hpp"
#include "engine/physics/physics.hpp"
#include "scenes/widgets.hpp"

#include <tuple>
#include <utility>

namespace rr::scenes::gameplay {

// Longer missions get more time; level 8 chains three rescues.
const std::array<int, kLevelCount> kPlayTime = {150, 180, 200, 210, 240, 260, 270, 300, 420, 360};

const std::array<std::string, kLevelCount> kRescueLines = {
    "Help! A boy fell into the old quarry. Drive to the marked spot, then walk down and carry "
    "him out.",
    "A worker is stuck on top of the water tower. Park near the tower, fly up to him and bring "
    "him back to the car.",
    "Flood on the riverside! An old man is stranded on his roof. Get him to the car before the "
    "water rises.",
    "Time to fly. A girl is trapped on the clock tower. Park at the square, take off and reach "
    "her.",
    "A cyclist crashed on the hill road. Drive up, carry him to the car and rush him to the "
    "clinic.",
    "Smoke over the factory! A guard is stuck inside. Park at the gate and get him out on foot.",
    "A hiker is lost in the pine woods. Follow the marker, find her and drive her home safely.",
    "The bridge has cracked and a driver is stuck in the middle. Park at the ramp and carry him "
    "across.",
    "Three kids are lost after the storm. Find the first one; the doctors in town will tell you "
    "where the others are.",
    "The stadium roof is coming down! A coach is trapped under the stands. This is your biggest "
    "rescue yet.",
};

const std::string kRaceLine =
    "Race day! Beat the runner to the finish flag. Walking won't do for long: sprint while the "
    "power bar lasts, fly where you have wings, and watch the clock.";

const std::string kAnimalLine =
    "Animals are in trouble all over town. Find the hurt one, carry it to the car and get it to "
    "the vet.";

const std::array<std::string, kLevelCount> kTutorialTexts = {
    "Drag the stick to walk. Tap JUMP to jump, and tap RUN to sprint while the power bar lasts.",
    "Tap the wings to take off. Hold the lift to climb, and tap LAND to come back down.",
    "Coins on the road are worth 10 each. Spend them on new robot looks.",
    "Stop the car inside the glowing zone and wait until the ring is full.",
    "Flying is fast, but the car carries passengers. Use both.",
    "Stuck? The reset button puts the car back on the road once every 10 seconds.",
    "Follow the minimap: the marker shows where to go next.",
    "Running drains the power bar; walk a little and it fills again.",
    "Hospitals can be full. Read the message and drive on to the next one.",
    "Every second counts. Pause any time with the pause button.",
};

const std::string kObjectiveText = "Complete the mission before the time runs out!";

void make_trigger(platform::GameObject& o, glm::vec3 size) {
    auto& box = o.add_component<platform::BoxCollider>();
    box.size = size;
    box.center = {0, size.y / 2, 0};
    box.is_trigger = true;
    o.add_component<TriggerManager>();
}

void make_marker(platform::GameObject& o, std::string label, glm::vec4 colour, bool shown) {
    auto& mark = widgets::child(o, "MinimapMarker", shown).add_component<platform::MinimapMarker>();
    mark.label = std::move(label);
    mark.color = colour;
}

void dress(platform::GameObject& o, std::string mesh, glm::vec4 colour) {
    auto& r = o.add_component<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    auto material = std::make_shared<platform::Material>();
    material->name = o.name();
    material->color = colour;
    r.materials = {std::move(material)};
}

void show_zone(platform::GameObject& o, glm::vec4 colour) {
    dress(o, "TriggerZone", {colour.r, colour.g, colour.b, 0.35f});
}

void dress_figure(platform::GameObject& o, const std::string& avatar) {
    struct Look {
        const char* avatar;
        const char* mesh;
        glm::vec4 colour;
    };
    static constexpr Look looks[] = {
        {"PersonAvatar", "Figure", {0.25f, 0.45f, 0.85f, 1}},
        {"RunnerAvatar", "Figure", {0.9f, 0.2f, 0.2f, 1}},
        {"DogAvatar", "Animal", {0.55f, 0.35f, 0.2f, 1}},
        {"CatAvatar", "Animal", {0.95f, 0.6f, 0.2f, 1}},
    };
    for (const Look& l : looks)
        if (avatar == l.avatar) return dress(o, l.mesh, l.colour);
}

namespace {

using platform::GameObject;
using widgets::child;

constexpr glm::vec4 kPark{0, 0.8f, 1, 1}, kGoal{0, 1, 0, 1}, kVictim{1, 0.3f, 0.2f, 1},
    kHelp{1, 1, 1, 1};
const glm::vec3 kParking{8, 4, 10}, kPickUp{4, 4, 4}, kDelivery{8, 4, 10}, kDoor{4, 4, 4},
    kCoin{1.5f, 2, 1.5f};

// A trigger volume that is itself child k: "Cube1", "Cube2", "Cube3".
LevelPiece zone(int k, std::string name, glm::vec3 at, bool shown, glm::vec3 size,
                const char* label, glm::vec4 colour, bool marker_shown = true) {
    return {k, std::move(name), at, shown, [size, label, colour, marker_shown](GameObject& o) {
                make_trigger(o, size);
                make_marker(o, label, colour, marker_shown);
                show_zone(o, colour);
            }};
}

// A building holding a trigger at its door ("H1", "H2", "D1", "D2", or a "Cube2" drop-off):
// the message steps hide the door and the building with it.
LevelPiece building(int k, std::string name, std::string door, glm::vec3 at, bool shown,
                    const char* label) {
    return {k, std::move(name), at, shown, [door, label](GameObject& o) {
                GameObject& d = child(o, door);
                d.transform().set_local_position({0, 0, -6});
                make_trigger(d, door == "Cube2" ? kDelivery : kDoor);
                make_marker(o, label, kHelp);
                dress(o, "Building", {0.85f, 0.82f, 0.75f, 1});
                show_zone(d, kHelp);
            }};
}

LevelPiece coins(int k, std::vector<glm::vec3> at) {
    return {k, "Coins", {0, 0, 0}, true, [at](GameObject& o) {
                for (glm::vec3 p : at) {
                    GameObject& c = child(o, "Coin");
                    c.transform().set_local_position(p);
                    make_trigger(c, kCoin);
                    dress(c, "Coin", {1.0f, 0.8f, 0.1f, 1});
                }
            }};
}

GameObject& figure(GameObject& parent, std::string name, const char* avatar, glm::vec3 at) {
    GameObject& o = child(parent, std::move(name));
    o.transform().set_local_position(at);
    auto& anim = o.add_component<platform::Animator>();
    anim.avatar = std::make_shared<platform::Avatar>(platform::Avatar{avatar});
    anim.play("Idle");
    dress_figure(o, avatar);
    return o;
}

// Where a victim waits. Only the three children of level 8 carry a marker of their own:
// elsewhere the pick-up point's marker shows the place, and a spot the pick-up leaves
// shown (the other mode's victim on levels 0 and 3, the victim on level 4) would go on
// pointing to someone already rescued. The figure of the mode's victim stands under the
// child that the level's pick-up hides (`person_holder`, `animal_holder`); the babies of
// level 8 wait at their own spots, in both modes.
LevelPiece spot(int k, std::string name, glm::vec3 at, bool shown, bool marked = false,
                const char* avatar = nullptr) {
    return {k, std::move(name), at, shown, [marked, avatar](GameObject& o) {
                if (marked) make_marker(o, "victim", kVictim);
                if (avatar) figure(o, "Person", avatar, {0, 0, 0});
            }};
}

// A figure that sets off along a short path when a mid-scene step enables it.
GameObject& walker(GameObject& parent, std::string name, const char* avatar, glm::vec3 at,
                   glm::vec3 to) {
    GameObject& o = figure(parent, std::move(name), avatar, at);
    auto& path = o.add_component<platform::WaypointFollower>();
    path.path = {o.transform().position() + to};
    path.speed = 1.5f;
    path.set_enabled(false);
    return o;
}

// The cut-scene director: the steps and the track that calls them.
void direct(GameObject& o, std::vector<std::pair<double, std::string>> cues) {
    o.add_component<AnimationController>();
    auto& track = o.add_component<platform::Timeline>();
    for (auto& [at, step] : cues) track.cues.push_back({at, nullptr, std::move(step)});
}

// A camera looking on; the player may drag it around the scene.
void onlooker(GameObject& parent, bool shaking) {
    GameObject& cam = child(parent, "CutSceneCamera");
    cam.transform().set_local_position({0, 4, -10});
    cam.add_component<MouseOrbitImproved>().target = &parent;
    cam.add_component<platform::Camera>().depth = 1;  // over the game's cameras while it runs
    if (shaking) cam.add_component<CameraShake>().shakeAmount = 0.3f;
}

constexpr double kHalf = 1.0;
const double kEnd = kCutSceneSeconds;

std::vector<std::pair<double, std::string>> end_only(const char* step) {
    return {{kEnd, step}};
}

// The cut-scene of level `i`, as the piece at its child index.
LevelPiece cut_scene(int i, glm::vec3 at) {
    const std::string end = "Level" + std::to_string(i + 1);
    switch (i) {
        case 0:  // the boy waves from the quarry edge
            return {7, "CutScene", at, true, [end](GameObject& g) {
                        direct(child(g, "Director"), end_only(end.c_str()));
                        figure(g, "Waving", "PersonAvatar", {0, 0, 2});
                        onlooker(g, false);
                    }};
        case 1:  // the worker's cat is carried down first
            return {7, "CutScene", at, true, [end](GameObject& g) {
                        direct(child(g, "Director"), {{kHalf, "Cat"}, {kEnd, end}});
                        figure(g, "CatOnTower", "CatAvatar", {0, 20, 0});
                        figure(g, "CatSafe", "CatAvatar", {2, 0, 0}).set_active(false);
                        onlooker(g, false);
                    }};
        case 2:
        case 9:  // the director is the whole scene and leaves by itself
            return {9, "CutScene", at, true, [end, i](GameObject& d) {
                        direct(d, end_only(end.c_str()));
                        onlooker(d, i == 9);
                    }};
        case 3:  // a passer-by walks up to the tower; in the animal level a dog lies hurt
            return {9, "CutScene", at, true, [end](GameObject& g) {
                        walker(g, "PasserBy", "PersonAvatar", {-6, 0, 0}, {4, 0, 0});
                        direct(child(g, "Director"), {{kHalf, "Level4Half"}, {kEnd, end}});
                        figure(g, "HurtDog", "DogAvatar", {2, 0, 2});
                        onlooker(g, false);
                    }};
        case 4:  // the cyclist limps off the road, a medic follows; a puppy tags along
            return {9, "CutScene", at, true, [end](GameObject& g) {
                        onlooker(g, false);
                        walker(g, "Medic", "PersonAvatar", {-4, 0, 0}, {2, 0, 3});
                        walker(g, "Cyclist", "PersonAvatar", {0, 0, 0}, {0, 0, 4});
                        direct(child(g, "Director"), {{kHalf, "Level5Half"}, {kEnd, end}});
                        walker(g, "Puppy", "DogAvatar", {3, 0, 0}, {1, 0, 3});
                    }};
        default:  // levels 5 to 8: a look at the scene of the rescue
            return {9, "CutScene", at, true, [end, i](GameObject& g) {
                        direct(child(g, "Director"), end_only(end.c_str()));
                        onlooker(g, i == 7);
                    }};
    }
}

// The pieces of rescue level `i`: where the car parks, where the victim is picked up and
// where it is brought, by the steps each child index takes part in.
std::vector<LevelPiece> rescue_pieces(int i, const RescueLevel& lv) {
    const glm::vec3 back = lv.robot_back - lv.start;  // the robot steps out of the car here
    const glm::vec3 victim = lv.victim - lv.start;
    const glm::vec3 park = back + glm::vec3(6, 0, 0);
    // Pick-up points high up need a flight: the water tower and the clock tower.
    const float up = i == 1 ? 20.0f : (i == 3 ? 25.0f : 0.0f);
    const glm::vec3 pick = victim + glm::vec3(0, up, -4);
    const glm::vec3 mid = (park + pick) * 0.5f;
    std::vector<LevelPiece> p;
    p.push_back(zone(1, "Cube1", park, false, kParking, "park", kPark));
    p.push_back(coins(10, {park, pick, park * 0.5f, mid}));
    p.push_back(cut_scene(i, victim));

    switch (i) {
        case 4:  // on foot to a full hospital, then to the clinic behind it
            p.push_back(spot(3, "Victim", victim, false));
            p.push_back(zone(4, "Cube3", pick, false, kPickUp, "victim", kVictim));
            p.push_back(
                building(2, "Hospital", "H1", victim + glm::vec3(0, 0, 45), false, "hospital"));
            p.push_back(
                building(8, "Clinic", "Cube2", victim + glm::vec3(40, 0, 55), false, "clinic"));
            break;
        case 5:  // carried out of the factory to the first-aid tent on foot
            p.push_back(spot(3, "Victim", victim, false));
            p.push_back(zone(4, "Cube3", pick, false, kPickUp, "victim", kVictim, false));
            p.push_back(zone(2, "Cube2", victim + glm::vec3(30, 0, 0), false, kDelivery,
                             "first aid", kGoal));
            break;
        case 7:  // over the bridge on foot: two hospitals send the driver on to a third
            p.push_back(spot(3, "Victim", victim, false));
            p.push_back(zone(4, "Cube3", pick, false, kPickUp, "victim", kVictim));
            p.push_back(
                building(7, "Hospital1", "H1", victim + glm::vec3(0, 0, 45), false, "hospital"));
            p.push_back(
                building(8, "Hospital2", "H2", victim + glm::vec3(40, 0, 55), false, "hospital"));
            p.push_back(building(2, "Hospital3", "Cube2", victim + glm::vec3(80, 0, 55), false,
                                 "hospital"));
            break;
        case 8: {  // three children, found one after the other through the doctors
            const glm::vec3 second = victim + glm::vec3(30, 0, 40);
            const glm::vec3 third = victim + glm::vec3(60, 0, 80);
            p.push_back(
                zone(3, "Cube3", victim + glm::vec3(0, 0, -4), false, kPickUp, "child", kVictim));
            p.push_back(
                zone(4, "Cube3", second + glm::vec3(0, 0, -4), false, kPickUp, "child", kVictim));
            p.push_back(
                zone(5, "Cube3", third + glm::vec3(0, 0, -4), false, kPickUp, "child", kVictim));
            p.push_back(spot(6, "Boy", victim, false, true));
            p.push_back(spot(7, "BabyGirl", second, false, true, "PersonAvatar"));
            p.push_back(spot(8, "BabyBoy", third, false, true, "PersonAvatar"));
            p.push_back(
                building(11, "Doctor1", "D1", victim + glm::vec3(0, 0, 25), false, "doctor"));
            p.push_back(
                building(12, "Doctor2", "D2", second + glm::vec3(0, 0, 25), false, "doctor"));
            p.push_back(
                zone(2, "Cube2", third + glm::vec3(0, 0, 30), false, kDelivery, "home", kGoal));
            break;
        }
        default: {  // by car: park, fetch the victim on foot, drive it to the drop-off
            p.push_back(spot(3, "Victim", victim, false));
            p.push_back(zone(4, "Cube3", pick, false, kPickUp, "victim", kVictim, i != 1));
            if (i == 0 || i == 3) p.push_back(spot(8, "AnimalVictim", victim, i == 0));
            p.push_back(zone(2, "Cube2", back + glm::vec3(-30, 0, -40), false, kDelivery,
                             "drop-off", kGoal));
            break;
        }
    }
    return p;
}

}  // namespace

// clang-format off
const std::array<RescueLevel, kLevelCount>& rescue_levels() {
    // place, start and heading, car spot, robot's spot out of the car, the victims' spot,
    // the car-reset spot (on the road from the car spot to the parking zone, halfway)
    static const std::array<RescueLevel, kLevelCount> levels = [] {
    std::array<RescueLevel, kLevelCount> made = {{
        {"North quarry",   {   0, 0,    0},   0, {   6, 0,    4},   0, {   0, 0,   90},   0, {  20, 0,  120}, {   6, 0,   47}, {}},
        {"Water tower",    { 120, 0,   40},  90, { 124, 0,   46},  90, { 210, 0,   40},  90, { 240, 0,   60}, { 170, 0,   43}, {}},
        {"Riverside",      {-150, 0,   80}, 180, {-144, 0,   84}, 180, {-150, 0,  -10}, 180, {-170, 0,  -40}, {-144, 0,   37}, {}},
        {"Clock square",   {  60, 0, -160},   0, {  66, 0, -156},   0, {  60, 0,  -70},   0, {  60, 0,  -40}, {  66, 0, -113}, {}},
        {"Hill road",      { -90, 0, -120}, 270, { -84, 0, -116}, 270, {-180, 0, -120}, 270, {-210, 0, -100}, {-129, 0, -118}, {}},
        {"Factory gate",   { 200, 0,  -60}, 180, { 206, 0,  -56}, 180, { 200, 0, -150}, 180, { 220, 0, -180}, { 206, 0, -103}, {}},
        {"Pine woods",     {-220, 0,  -20},   0, {-214, 0,  -16},   0, {-220, 0,   70},   0, {-250, 0,  110}, {-214, 0,   27}, {}},
        {"Cracked bridge", { 150, 0,  180}, 270, { 156, 0,  184}, 270, {  60, 0,  180}, 270, {  20, 0,  190}, { 111, 0,  182}, {}},
        {"Storm streets",  { -60, 0,  220},  90, { -54, 0,  224},  90, {  30, 0,  220},  90, {  60, 0,  240}, {  -9, 0,  222}, {}},
        {"Stadium",        { 260, 0,  120},   0, { 266, 0,  124},   0, { 260, 0,  210},   0, { 280, 0,  250}, { 266, 0,  167}, {}},
    }};
    // Who holds the figures: the victim spot where the cut-scene shows it, else the
    // pick-up point (levels 2 and 9 never show their spot, level 4 keeps it after the
    // pick-up, and the animal of level 3 waits at a spot the pick-up leaves shown).
    constexpr std::array<std::pair<int, int>, kLevelCount> holders = {{
        {3, 8}, {3, 3}, {4, 4}, {3, 4}, {4, 4}, {3, 3}, {3, 3}, {3, 3}, {6, 6}, {4, 4},
    }};
    for (int i = 0; i < kLevelCount; ++i) {
        made[i].pieces = rescue_pieces(i, made[i]);
        std::tie(made[i].person_holder, made[i].animal_holder) = holders[i];
    }
    return made;
    }();
    return levels;
}

glm::vec3 car_reset_spot(int mode, int level) {
    if ((mode == 1 || mode == 3) && level >= 0 && level < kLevelCount)
        return rescue_levels()[static_cast<std::size_t>(level)].car_reset;
    return {10, 0, 10};
}

const std::array<RaceLevel, kLevelCount>& race_levels() {
    // The first race is a guided run: the runner jogs, and the clock is the real rival. The
    // next two can still be walked; from the fourth on the runner beats a robot walking
    // straight at the finish, and only sprinting (or flying) beats the runner.
    // place, route from the start line to the finish, the runner's time over it
    static const std::array<RaceLevel, kLevelCount> levels = {{
        {"Quarry loop",   {{0, 0, -40}, {0, 0, 60}, {80, 0, 60}, {80, 0, 160}, {140, 0, 160}}, 170},
        {"Harbour run",   {{100, 0, -200}, {100, 0, -80}, {200, 0, -80}, {200, 0, 40}, {300, 0, 40}}, 100},
        {"Old town",      {{-60, 0, -200}, {-160, 0, -200}, {-160, 0, -60}, {-280, 0, -60}, {-280, 0, 60}}, 105},
        {"Market dash",   {{40, 0, 260}, {160, 0, 260}, {160, 0, 140}, {300, 0, 140}, {300, 0, 20}}, 66},
        {"Hill climb",    {{-100, 0, 300}, {-100, 0, 180}, {-220, 0, 180}, {-220, 0, 60}, {-340, 0, 60},
                           {-340, 0, -60}}, 80},
        {"Factory line",  {{300, 0, -240}, {180, 0, -240}, {180, 0, -120}, {40, 0, -120}, {40, 0, 0},
                           {-80, 0, 0}}, 81},
        {"Forest trail",  {{-300, 0, -300}, {-300, 0, -160}, {-160, 0, -160}, {-160, 0, -20}, {0, 0, -20},
                           {0, 0, 120}}, 91},
        {"Bridge sprint", {{340, 0, 300}, {340, 0, 160}, {200, 0, 160}, {200, 0, 300}, {60, 0, 300},
                           {60, 0, 160}}, 54},
        {"Storm chase",   {{-340, 0, 260}, {-200, 0, 260}, {-200, 0, 120}, {-60, 0, 120}, {-60, 0, -40},
                           {80, 0, -40}, {80, 0, -180}}, 102},
        {"Grand prix",    {{0, 0, -320}, {140, 0, -320}, {140, 0, -180}, {280, 0, -180}, {280, 0, -40},
                           {380, 0, -40}, {380, 0, 100}}, 92},
    }};
    return levels;
}
// clang-format on

const std::vector<std::vector<glm::vec3>>& traffic_loops() {
    static const std::vector<std::vector<glm::vec3>> loops = {
        {{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}},
        {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}},
        {{-300, 0, 0}, {300, 0, 0}},
        {{0, 0, -300}, {0, 0, 300}},
    };
    return loops;
}

}  // namespace rr::scenes::gameplay
