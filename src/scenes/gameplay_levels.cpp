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

#include <utility>

namespace rr::scenes::gameplay {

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

const glm::vec3 kCoin{1.5f, 2, 1.5f};
constexpr glm::vec4 kHelp{1, 1, 1, 1}, kVictim{1, 0.3f, 0.2f, 1},
    kBuilding{0.85f, 0.82f, 0.75f, 1}, kGold{1.0f, 0.8f, 0.1f, 1};

// What a level's building is, by the label its marker carries.
struct BuildingLook {
    const char* label;
    const char* mesh;
    glm::vec3 size;  // footprint and height
    glm::vec4 colour;
};

const BuildingLook& building_look(const std::string& label) {
    static constexpr BuildingLook looks[] = {
        {"hospital", "Hospital", {20, 12, 16}, {0.95f, 0.95f, 0.93f, 1}},
        {"clinic", "Clinic", {16, 9, 11}, {0.92f, 0.94f, 0.95f, 1}},
        {"doctor", "Surgery", {10, 9, 8}, {0.9f, 0.84f, 0.72f, 1}},
        {"", "Building", {10, 8, 10}, kBuilding},
    };
    for (const BuildingLook& l : looks)
        if (label == l.label) return l;
    return looks[std::size(looks) - 1];
}

GameObject& figure(GameObject& parent, std::string name, const std::string& avatar, glm::vec3 at) {
    GameObject& o = child(parent, std::move(name));
    o.transform().set_local_position(at);
    auto& anim = o.add_component<platform::Animator>();
    anim.avatar = std::make_shared<platform::Avatar>(platform::Avatar{avatar});
    anim.play("Idle");
    dress_figure(o, avatar);
    return o;
}

// A figure that sets off along a short path when a mid-scene step enables it.
GameObject& walker(GameObject& parent, std::string name, const std::string& avatar, glm::vec3 at,
                   glm::vec3 to) {
    GameObject& o = figure(parent, std::move(name), avatar, at);
    auto& path = o.add_component<platform::WaypointFollower>();
    path.path = {o.transform().position() + to};
    path.speed = 1.5f;
    path.set_enabled(false);
    return o;
}

// The cut-scene director: the steps and the track that calls them.
void direct(GameObject& o, const std::vector<levels::Cue>& cues) {
    o.add_component<AnimationController>();
    auto& track = o.add_component<platform::Timeline>();
    for (const levels::Cue& c : cues) track.cues.push_back({c.at, nullptr, c.step});
}

// A camera looking on; the player may drag it around the scene.
void onlooker(GameObject& parent, bool shaking) {
    GameObject& cam = child(parent, "CutSceneCamera");
    cam.transform().set_local_position({0, 4, -10});
    cam.add_component<MouseOrbitImproved>().target = &parent;
    cam.add_component<platform::Camera>().depth = 1;  // over the game's cameras while it runs
    if (shaking) cam.add_component<CameraShake>().shakeAmount = 0.3f;
    // Dragged or shaken, never inside a building nor behind one.
    cam.add_component<platform::KeepInSight>().target = &parent;
}

void cut_scene(GameObject& g, const levels::Piece& p) {
    using Kind = levels::CastMember::Kind;
    if (p.director_on_root) direct(g, p.cues);  // the director is the whole scene
    for (const levels::CastMember& c : p.cast) switch (c.kind) {
            case Kind::Director: direct(child(g, "Director"), p.cues); break;
            case Kind::Figure: figure(g, c.name, c.avatar, c.at).set_active(c.shown); break;
            case Kind::Walker: walker(g, c.name, c.avatar, c.at, c.to); break;
            case Kind::Camera: onlooker(g, c.shaking); break;
        }
}

}  // namespace

void fill_piece(GameObject& o, const levels::Piece& p) {
    using Kind = levels::Piece::Kind;
    switch (p.kind) {
        case Kind::Zone:  // a trigger volume with its marker and glowing pad
            make_trigger(o, p.size);
            make_marker(o, p.label, p.colour, p.marker_shown);
            show_zone(o, p.colour);
            break;
        case Kind::Building: {  // the message steps hide the door and the building with it
            GameObject& d = child(o, p.door);
            d.transform().set_local_position({0, 0, -6});
            make_trigger(d, p.door_size);
            make_marker(o, p.label, kHelp);
            show_zone(d, kHelp);
            // The house itself stands behind its door's zone, its entrance towards it.
            const BuildingLook& look = building_look(p.label);
            GameObject& house = child(o, "House");
            house.transform().set_local_position({0, 0, -6 + p.door_size.z / 2 + look.size.z / 2});
            house.transform().set_local_euler_angles({0, 180, 0});
            house.transform().set_local_scale(look.size);
            dress(house, look.mesh, look.colour);
            auto& walls = house.add_component<platform::BoxCollider>();  // solid, as the town's
            walls.size = {1, 1, 1};
            walls.center = {0, 0.5f, 0};
            break;
        }
        case Kind::Coins:
            for (glm::vec3 at : p.coins) {
                GameObject& c = child(o, "Coin");
                c.transform().set_local_position(at);
                make_trigger(c, kCoin);
                dress(c, "Coin", kGold);
            }
            break;
        case Kind::Spot:
            // Only the victims of the three-rescue level carry a marker of their own:
            // elsewhere the pick-up point's marker shows the place, so no marker is left
            // pointing to someone already rescued.
            if (p.marked) make_marker(o, "victim", kVictim);
            if (!p.avatar.empty()) figure(o, "Person", p.avatar, {0, 0, 0});
            break;
        case Kind::CutScene: cut_scene(o, p); break;
    }
}

void build_town(platform::Scene& scene, const levels::LevelSet& set) {
    using Kind = levels::TownPiece::Kind;
    // Walls in a few warm and cool paints, the rest by what they are.
    static constexpr glm::vec4 walls[] = {{0.82f, 0.74f, 0.62f, 1}, {0.70f, 0.72f, 0.78f, 1},
                                          {0.86f, 0.62f, 0.50f, 1}, {0.92f, 0.88f, 0.78f, 1},
                                          {0.60f, 0.66f, 0.60f, 1}};
    // White leaves a shape its own main colour.
    auto paint = [](Kind k, std::size_t n, const std::string& mesh) -> glm::vec4 {
        switch (k) {
            case Kind::Road: return {0.25f, 0.25f, 0.27f, 1};
            case Kind::Building: return walls[n % std::size(walls)];
            case Kind::Tree: return {0.25f, 0.55f, 0.25f, 1};
            case Kind::Lamp: return {0.35f, 0.35f, 0.38f, 1};
            case Kind::Fence: return {0.62f, 0.48f, 0.32f, 1};
            case Kind::Place:
                if (mesh == "Boat" || mesh == "FloodHouse") return {1, 1, 1, 1};
                return {0.80f, 0.80f, 0.80f, 1};
            case Kind::Pine: return {0.13f, 0.36f, 0.2f, 1};
            case Kind::Water:
            case Kind::Bridge: return {1, 1, 1, 1};
        }
        return {1, 1, 1, 1};
    };
    GameObject& town = scene.create("Town");
    std::size_t n = 0;
    for (const levels::TownPiece& p : set.town) {
        GameObject& o = child(town, p.name);
        o.transform().set_position(p.at);
        o.transform().set_local_euler_angles({0, p.yaw, 0});
        o.transform().set_local_scale(p.size);
        dress(o, p.mesh, paint(p.kind, n++, p.mesh));
        if (!p.solid()) continue;
        auto& box = o.add_component<platform::BoxCollider>();
        box.size = {1, 1, 1};
        box.center = {0, 0.5f, 0};
    }
}

glm::vec3 car_reset_spot(const levels::LevelSet& set, int mode, int level) {
    if ((mode == 1 || mode == 3) && level >= 0 && level < static_cast<int>(set.rescue.size()))
        return set.rescue[static_cast<std::size_t>(level)].car_reset;
    return set.race_car_reset;
}

}  // namespace rr::scenes::gameplay
