/*
 * Gathers what can be seen of the mission into a View. open walks the active scene once and sorts
 * its objects by name and component into lists; look then works from those lists each frame
 * instead of searching the scene again. Which zones, markers and close button are showing is kept
 * until the engine's edit count changes, while positions, ranges and steering are read afresh.
 * open must run before look, and again when another scene is loaded.
 */
#include "bot/sight.hpp"

#include "bot/screen.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui_touch.hpp"

#include <glm/geometric.hpp>

#include <string_view>

namespace rr::bot {

namespace {

using platform::GameObject;
using platform::Ref;

struct Named {
    std::string_view name;
    Place place;
};

// The zones by the names the town gives them.
constexpr Named kZoneNames[] = {
    {"Cube1", Place::parking}, {"Cube3", Place::pick_up}, {"Cube2", Place::delivery},
    {"H1", Place::help},       {"H2", Place::help},       {"D1", Place::help},
    {"D2", Place::help},       {"CAR", Place::car},       {"finish", Place::finish},
};

// The minimap's legend.
constexpr Named kLegend[] = {
    {"park", Place::parking},      {"victim", Place::pick_up},     {"child", Place::pick_up},
    {"drop-off", Place::delivery}, {"first aid", Place::delivery}, {"home", Place::delivery},
    {"hospital", Place::help},     {"clinic", Place::help},        {"doctor", Place::help},
    {"car", Place::car},           {"finish", Place::finish},
};

// The match is exact and case-sensitive: "CAR" is a zone name, while "car" is not in that table
// and is tested for separately as the runner.
template <std::size_t N>
std::optional<Place> lookup(const Named (&table)[N], std::string_view name) {
    for (const Named& n : table)
        if (n.name == name) return n.place;
    return std::nullopt;
}

// The buttons that close what covers the mission: the dialogue and the tutorials; and over
// everything, kept across scene loads, the full-screen ads and the cross-promotion dialogue.
constexpr std::string_view kCloseButtons[] = {"offPanal", "OffTutorial"};
constexpr std::string_view kKeptCloseButtons[] = {"Close", "CloseCPBtn"};

// Who rides along: the passenger objects the robot and the car show.
constexpr std::string_view kOnRobot[] = {"animalPickByRobot", "RealAnimalpickByRobot"};
constexpr std::string_view kInCar[] = {"animalPickByCar"};

// Only the start has to match, so "animalPickByCar2" counts as "animalPickByCar".
template <std::size_t N>
bool starts_with_any(std::string_view name, const std::string_view (&prefixes)[N]) {
    for (std::string_view p : prefixes)
        if (name.starts_with(p)) return true;
    return false;
}

// A component must be enabled as well as active, while an object only has to be active in the
// hierarchy. An empty reference counts as not shown.
template <class T>
bool shown(const Ref<T>& r) {
    const T* p = r.get();
    if constexpr (std::is_same_v<T, GameObject>)
        return p && p->active_in_hierarchy();
    else
        return p && p->is_active_and_enabled();
}

bool any_shown(const std::vector<Ref<GameObject>>& objects) {
    for (const auto& o : objects)
        if (shown(o)) return true;
    return false;
}

// The unit direction along the ground: (3, 5, 4) becomes (0.6, 0, 0.8). A vector pointing straight
// up or down has no ground direction left, so +Z is returned instead of dividing by almost zero.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    const float n = glm::length(v);
    return n > 1e-4f ? v / n : glm::vec3(0, 0, 1);
}

// Height is left out, so a zone far overhead still counts as near: from (0, 0, 0) to (3, 50, 4) is
// 5.
float ground_distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

const char* place_name(Place p) {
    switch (p) {
        case Place::parking:
            return "parking zone";
        case Place::pick_up:
            return "pick-up point";
        case Place::delivery:
            return "drop-off";
        case Place::help:
            return "hospital";
        case Place::car:
            return "car";
        case Place::finish:
            return "finish";
    }
    return "place";
}

// Starting from an empty Sight drops all references to the last scene, even when this call fails.
// A scene without a robot is refused before any list is filled; one without a car is accepted, and
// the car's parts stay empty.
bool Sight::open(platform::Engine& e) {
    *this = Sight();
    engine_ = &e;
    robot_ = e.find_object_of_type<platform::RobotController>(true);
    car_ = e.find_object_of_type<platform::CarController>(true);
    minimap_ = e.find_object_of_type<platform::Minimap>(true);
    if (!robot_) return false;
    if (platform::Scene* s = e.active_scene())
        s->for_each_object([&](GameObject& o) {
            // The names first: a look for a component walks all the object's components.
            const std::string& name = o.name();
            const bool runner = name == "car";
            const auto zone = lookup(kZoneNames, name);
            if (runner || zone)
                if (auto* c = o.get_component<platform::Collider>()) {
                    // The name alone does not decide: a runner needs a solid collider and a zone a
                    // trigger, so a solid block named "Cube1" is not taken for the parking zone.
                    if (!c->is_trigger && runner) runners_.emplace_back(o);
                    if (zone && c->is_trigger) zones_.push_back({c, *zone});
                }
            if (auto* m = o.get_component<platform::MinimapMarker>())
                if (auto place = lookup(kLegend, m->label)) markers_.push_back({m, *place});
            for (std::string_view close : kCloseButtons)
                if (name == close && o.get_component<platform::Button>()) closers_.emplace_back(o);
            // A passenger counts only beneath the robot, or below beneath the car, so an object of
            // the same name elsewhere in the scene is not taken for someone riding along.
            if (starts_with_any(name, kOnRobot) && o.is_descendant_of(robot_->game_object()))
                carried_.emplace_back(o);
            if (car_ && starts_with_any(name, kInCar) && o.is_descendant_of(car_->game_object()))
                in_car_.emplace_back(o);
            const std::pair<std::string_view, Ref<GameObject>*> screen[] = {
                {"chatting", &chatting_},
                {"fadePnnel", &fade_},
                {"GameWin", &won_},
                {"GameFinish", &finished_},
                {"GameFail", &failed_},
                {"flyButton", &controls_.take_off},
                {"flyButton1", &controls_.land},
                {"CarResetButton", &controls_.car_reset},
            };
            // The first object of each name keeps the slot; later ones of the same name are
            // ignored.
            for (auto [n, slot] : screen)
                if (name == n && !*slot) *slot = Ref<GameObject>(o);
            if (name == "dailog" && !dialogue_) dialogue_ = o.get_component<platform::Text>();
        });
    // These come from the controllers' own fields, not from object names, and are read once here.
    controls_.robot_stick = robot_->stick;
    controls_.sprint = robot_->sprint_button;
    controls_.lift = robot_->lift_control;
    if (car_) controls_.car_stick = car_->stick;
    return true;
}

// The fail screen is asked first, so it decides if a winning screen is showing too.
Ending Sight::ending() const {
    if (shown(failed_)) return Ending::lost;
    if (shown(won_) || shown(finished_)) return Ending::won;
    return Ending::none;
}

// Relies on scene_edits() changing whenever something is shown, hidden, enabled or disabled;
// otherwise the lists go stale. seen_ lets the first call through even if the count happens to
// equal the initial seen_at_.
void Sight::see_shown() const {
    const std::uint64_t edits = platform::scene_edits();
    if (seen_ && seen_at_ == edits) return;
    seen_at_ = edits;
    seen_ = true;
    // The shown lists point into zones_ and markers_, so those two must not grow or be reordered
    // once open has filled them.
    shown_zones_.clear();
    for (const Zone& z : zones_)
        if (const platform::Collider* c = z.collider.get(); c && c->is_active_and_enabled())
            shown_zones_.push_back(&z);
    shown_markers_.clear();
    if (const platform::Minimap* map = minimap_.get(); map && map->is_active_and_enabled())
        for (const Marker& m : markers_)
            if (const auto* mark = m.marker.get(); mark && mark->is_active_and_enabled())
                shown_markers_.push_back(&m);
    // A kept button is looked for first because it lies over the mission's own panels. Only when
    // there is none does the first tappable scene closer get its turn.
    GameObject* closer = kept_button(*engine_, kKeptCloseButtons);
    for (const auto& c : closers_)
        if (!closer && shown(c) && takes_tap_now(*c)) closer = c.get();
    closer_ = closer ? Ref<GameObject>(*closer) : Ref<GameObject>();
}

// `eye` is the car while driving and the robot otherwise. The bottom of the bounds goes along
// because the pilot compares it with the robot's height to decide whether to fly.
void Sight::see_zones(View& v, glm::vec3 eye) const {
    for (const Zone* z : shown_zones_) {
        const platform::Collider::Bounds b = z->collider->world_bounds();
        if (ground_distance(b.center, eye) > kRange) continue;
        v.targets.push_back({z->place, b.center, b.min.y, true});
    }
}

// A marker counts only within the minimap's range of its centre. The final false marks it as no
// zone, which makes the planner add 1,000,000 to its distance, so a zone 40 m away beats a marker
// 5 m away.
void Sight::see_markers(View& v) const {
    const platform::Minimap* map = minimap_.get();
    if (!map) return;
    for (const Marker* m : shown_markers_) {
        const platform::MinimapMarker* mark = m->marker.get();
        const glm::vec3 at = mark->transform().position();
        if (ground_distance(at, map->centre()) > map->range) continue;
        v.targets.push_back({m->place, at, at.y, false});
    }
}

View Sight::look() const {
    View v;
    look(v);
    return v;
}

// The two buffers are moved out, emptied and put back around the reset, so the view returns to its
// defaults while their memory can be used again next frame.
void Sight::look(View& v) const {
    std::vector<Target> targets = std::move(v.targets);
    std::string dialogue = std::move(v.dialogue);
    targets.clear();
    dialogue.clear();
    v = View();
    v.targets = std::move(targets);
    v.dialogue = std::move(dialogue);
    v.ending = ending();
    const platform::RobotController* robot = robot_.get();
    // Without a robot only the ending is filled in; the rest keeps its defaults.
    if (!robot) return;
    v.robot = robot->transform().position();
    v.flying = robot->flying();
    if (const GameObject* cam = robot->view.get()) v.heading = flat(cam->transform().forward());
    if (const platform::CarController* car = car_.get()) {
        v.car = car->transform().position();
        v.car_forward = flat(car->transform().forward());
        v.car_speed = car->speed();
    }
    // The robot's stick counts only while the robot itself is active; failing that, a reachable
    // car stick means driving.
    const bool on_foot = robot->game_object().active_in_hierarchy();
    if (on_foot && controls_.robot_stick && platform::reachable(controls_.robot_stick))
        v.steering = Steering::robot;
    else if (controls_.car_stick && platform::reachable(controls_.car_stick))
        v.steering = Steering::car;
    v.carrying = on_foot && any_shown(carried_);
    v.passenger_in_car = any_shown(in_car_);

    // see_shown goes first, as the next two calls read its lists and v.closer its button. The
    // steering must be known by now too, since it picks the point distances are measured from.
    see_shown();
    see_zones(v, v.steering == Steering::car ? v.car : v.robot);
    see_markers(v);
    // If several runners are shown, the last in the list is the one reported.
    for (const auto& r : runners_)
        if (shown(r)) v.runner = r->transform().position();

    // The text stays empty while the chat panel is hidden. Each change of it restarts the
    // planner's 0.5 s reading wait, so a line still being typed holds back the closing tap.
    if (shown(chatting_) && dialogue_) v.dialogue.assign(dialogue_->text);
    // An ad or the cross-promotion is over everything else.
    v.closer = closer_.get();
    v.faded = shown(fade_);
}

}  // namespace rr::bot
