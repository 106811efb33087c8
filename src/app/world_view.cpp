/*
 * Describes the game world in text: where an object lies, how to steer towards it, a character map
 * and the nearest goal. print_where, print_map and objective_line first ask player_body which
 * object the player controls and measure from there. They share one convention: bearings are
 * degrees in the horizontal x-z plane, 0 along +z as north and 90 along +x as east, with height
 * told apart. Nothing is kept between calls, so each answer reflects the objects as they are at
 * that moment.
 */
#include "app/world_view.hpp"

#include "app/script_syntax.hpp"
#include "engine/engine.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "kit/robot_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <vector>

namespace rr::app {

namespace {

using platform::Engine;
using platform::GameObject;

// The names the game's rules know its figures and goals by.
constexpr std::string_view kRobot = "Robot";
constexpr std::string_view kCar = "CAR";
// Differs from the player's car only in case, so these names must be compared case-sensitively.
constexpr std::string_view kOpponent = "car";
constexpr std::string_view kCoin = "Coin";
constexpr std::string_view kCountdown = "timetext";

// The triggers each body moves a mission on with; coins are only picked up on the way.
struct BodyGoals {
    std::string_view body;
    std::string_view called;  // "the robot"
    std::array<std::string_view, 8> triggers;
};
// The order of the triggers carries no meaning; objective_line takes the nearest one that is
// enabled.
constexpr std::array<BodyGoals, 2> kGoals = {{
    {kRobot, "the robot", {"CAR", "Cube3", "Cube2", "H1", "H2", "D1", "D2", "finish"}},
    {kCar, "the car", {"Cube1", "Cube2"}},
}};

// Null for a body under any other name, which a minimap target may have. It is then called by its
// own name and has no objective.
const BodyGoals* goals_of(const GameObject& body) {
    for (const BodyGoals& g : kGoals)
        if (g.body == body.name()) return &g;
    return nullptr;
}

std::string called(const GameObject& body) {
    const BodyGoals* g = goals_of(body);
    return g ? std::string(g->called) : bare_or_quoted(body.name());
}

// Drops the height, so that slopes and stairs do not change distances or headings.
glm::vec3 flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}

double flat_distance(glm::vec3 from, glm::vec3 to) {
    return glm::length(flat(to - from));
}

// The flat heading of an object's forward axis; nothing while it points straight up or down.
std::optional<double> heading_of(const GameObject& o) {
    glm::vec3 f = flat(o.transform().forward());
    // Close to vertical, the flat part is too short to give a meaningful direction.
    if (glm::length(f) < 1e-4f) return std::nullopt;
    return bearing({0, 0, 0}, f);
}

// -180 to 180: how far right (+) of `heading` the bearing lies.
double relative_angle(double heading, double towards) {
    // Both angles run from 0 to 360, so adding 540 keeps the argument of fmod positive. Heading
    // 350 towards 10 gives 200 - 180 = 20, to the right; heading 10 towards 350 gives 880, then
    // 160, then -20, to the left.
    double a = std::fmod(towards - heading + 540.0, 360.0) - 180.0;
    // Straight behind comes out as -180 and is turned into 180, so it counts as right.
    return a <= -180.0 ? a + 360.0 : a;
}

std::string metres(double d) {
    return d < 10.0 ? fmt::format("{:.1f} m", d) : fmt::format("{:.0f} m", d);
}

// The object counts as within itself.
bool within(const GameObject& o, const GameObject* ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// The stick that walks the robot towards `to`: steering goes by the robot's camera when it
// has one, else by the world's axes, exactly as its controller reads the stick.
std::string walking_stick(const GameObject& body, const platform::RobotController& robot,
                          glm::vec3 to) {
    glm::vec3 dir = flat(to - body.transform().position());
    // This close the direction means little, and normalising a zero vector would divide by zero.
    if (glm::length(dir) < 0.5f) return "it is here";
    dir = glm::normalize(dir);
    glm::vec3 forward(0, 0, 1);
    if (const GameObject* cam = robot.view.get()) {
        glm::vec3 f = flat(cam->transform().forward());
        // A camera that looks straight down has no flat forward, so the world's north stays in
        // use.
        if (glm::length(f) > 1e-4f) forward = glm::normalize(f);
    }
    // The order of the cross product matters: up x north gives east, which is right; swapped, it
    // would give left.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    auto axis = [](float v) {
        std::string s = fmt::format("{:.2f}", v);
        // A tiny negative value would print as "-0.00", which reads oddly as a stick position.
        return s == "-0.00" ? std::string("0.00") : s;
    };
    // The dot products split the direction along the camera's axes. For a target due east, a
    // camera facing north gives Horizontal 1.00 and Vertical 0.00, and one facing east gives 0.00
    // and 1.00.
    return fmt::format("to walk there: axis Horizontal {} and axis Vertical {}",
                       axis(glm::dot(dir, right)), axis(glm::dot(dir, forward)));
}

// Steering goes by the car's own heading, not by a camera. At heading 350 with the target at
// bearing 20 the angle is 30, so the advice is Horizontal 1, a turn to the right.
std::string driving_stick(const GameObject& car, glm::vec3 to) {
    auto heading = heading_of(car);
    if (!heading || flat_distance(car.transform().position(), to) < 0.5) return "it is here";
    const double a = relative_angle(*heading, bearing(car.transform().position(), to));
    // Within five degrees the car counts as lined up, so the advice does not swing between left
    // and right.
    if (std::fabs(a) <= 5.0)
        return "to drive there: axis Horizontal 0 and axis Vertical 1 (it is straight ahead)";
    return fmt::format(
        "to drive there: axis Horizontal {} with axis Vertical 1 turns {} towards it (it lies "
        "{:.0f}° to the {})",
        a > 0 ? 1 : -1, a > 0 ? "right" : "left", std::fabs(a), a > 0 ? "right" : "left");
}

// ------------------------------------------------------------------ the map's items

struct MapItem {
    char symbol;
    std::string name;   // the object's name as a path would write it
    std::string label;  // the minimap marker's label, if any
    glm::vec3 at;
    const GameObject* object;
};

// A marker that is hidden gives no label, just like an object that has none.
std::string marker_label(const GameObject& o) {
    if (const GameObject* m = platform::minimap_marker_of(o))
        if (m->active_in_hierarchy())
            if (auto* mark = m->get_component<platform::MinimapMarker>()) return mark->label;
    return {};
}

// The order of the result counts: figures first, then triggers, then other marked objects.
// print_map lists items in this order and draws them in reverse. `listed` keeps an object with
// several colliders or a marker from appearing twice.
std::vector<MapItem> map_items(const Engine& engine, const GameObject& player) {
    std::vector<MapItem> items;
    std::vector<const GameObject*> figures = {&player};
    std::set<const GameObject*> listed = {&player};
    auto add = [&](char symbol, const GameObject& o, std::string label) {
        items.push_back(
            {symbol, bare_or_quoted(o.name()), std::move(label), o.transform().position(), &o});
        listed.insert(&o);
    };
    // Triggers and markers that belong to a figure, such as one on a child of the car, move with
    // it and are not items of their own.
    auto inside_figure = [&](const GameObject& o) {
        return std::any_of(figures.begin(), figures.end(),
                           [&](const GameObject* f) { return within(o, f); });
    };

    // The figures: the other of robot and car, and the opponents.
    for (auto [name, symbol] : {std::pair{kRobot, 'R'}, std::pair{kCar, 'C'}}) {
        const GameObject* o = engine.find(name);
        // The player is in `listed` from the start, so when the robot is played only the car can
        // be added here.
        if (o && !listed.count(o)) {
            add(symbol, *o, "");
            figures.push_back(o);
        }
    }
    for (auto* c : engine.find_objects_of_type<platform::Collider>()) {
        const GameObject& o = c->game_object();
        // Only a solid collider makes an opponent; a trigger of the same name is left for the loop
        // over triggers.
        if (o.name() == kOpponent && !c->is_trigger && !listed.count(&o)) {
            add('O', o, "");
            figures.push_back(&o);
        }
    }

    // The active triggers, then the markers on anything else.
    int next = 0;
    auto numbered = [&next] {
        static constexpr std::string_view kSymbols = "123456789abcdefghijklmnopqrstuvwxyz";
        // There are 35 symbols, 1 to 9 and a to z; from the 36th item on each one is shown as '?'.
        // Coins have their own sign and use none up.
        return next < static_cast<int>(kSymbols.size()) ? kSymbols[static_cast<std::size_t>(next++)]
                                                        : '?';
    };
    for (auto* c : engine.find_objects_of_type<platform::Collider>()) {
        const GameObject& o = c->game_object();
        if (!c->is_trigger || !c->enabled() || listed.count(&o) || inside_figure(o)) continue;
        add(o.name() == kCoin ? '$' : numbered(), o, marker_label(o));
    }
    for (auto* m : engine.find_objects_of_type<platform::MinimapMarker>()) {
        if (!m->enabled()) continue;
        const GameObject& marker = m->game_object();
        // A marker hangs below the thing it marks, so the parent is what gets listed; a marker
        // without a parent stands for itself.
        const GameObject& marked = marker.parent() ? *marker.parent() : marker;
        // A marked trigger was added above with its label already.
        if (listed.count(&marked) || inside_figure(marked)) continue;
        add(numbered(), marked, m->label);
    }
    return items;
}

}  // namespace

double bearing(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    // With x before z the angle starts at north and grows clockwise: an offset of (1, 0, 0) gives
    // 90, and (-1, 0, 0) gives -90, which becomes 270. Two equal points give 0, so callers test
    // the distance first.
    double b = std::atan2(static_cast<double>(d.x), static_cast<double>(d.z)) * 180.0 / M_PI;
    if (b < 0) b += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    return b >= 360.0 ? b - 360.0 : b;
}

std::string compass_point(double bearing_degrees) {
    static constexpr std::array<const char*, 8> kPoints = {
        "north", "north-east", "east", "south-east", "south", "south-west", "west", "north-west"};
    double b = std::fmod(bearing_degrees, 360.0);
    if (b < 0) b += 360.0;
    // Half a sector is added so that each point lies in the middle of its 45 degrees. 44 gives
    // 66.5 / 45, index 1, north-east; 350 gives 372.5 / 45, index 8, which the remainder wraps to
    // north.
    return kPoints[static_cast<std::size_t>(std::floor((b + 22.5) / 45.0)) % 8];
}

// Flat distance and height are judged apart, each against half a metre. From the origin to (3, 2,
// 4) this reads "5.0 m north-east, 2.0 m up"; a point straight overhead reads "here" with its
// height.
std::string direction_text(glm::vec3 from, glm::vec3 to) {
    const double d = flat_distance(from, to);
    const double up = static_cast<double>(to.y) - from.y;
    std::string out = d < 0.5 ? std::string("here")
                              : fmt::format("{} {}", metres(d), compass_point(bearing(from, to)));
    if (std::fabs(up) >= 0.5)
        out += fmt::format(", {} {}", metres(std::fabs(up)), up > 0 ? "up" : "down");
    return out;
}

// An enabled minimap with an active target decides first, since that target can change during
// play. Without one the robot is tried before the car, and null means there is nobody to measure
// from.
const GameObject* player_body(const Engine& engine) {
    for (auto* map : engine.find_objects_of_type<platform::Minimap>())
        if (map->enabled())
            if (const GameObject* t = map->target.get(); t && t->active_in_hierarchy()) return t;
    for (std::string_view name : {kRobot, kCar})
        if (const GameObject* o = engine.find(name)) return o;
    return nullptr;
}

const GameObject& in_play_first(const Engine& engine, const GameObject& found) {
    if (found.active_in_hierarchy()) return found;
    // Hidden just now (a victim picked up) beats one of a level that is not in play.
    const GameObject* in_play = nullptr;
    for (platform::Scene* scene : engine.loaded_scenes())
        scene->for_each_object([&](GameObject& o) {
            // The object itself may be hidden, but its parent must be active, which tells an
            // object hidden in play from one in a level that is switched off. The first match is
            // kept, and an object without a parent cannot qualify.
            if (!in_play && o.name() == found.name() && o.parent() &&
                o.parent()->active_in_hierarchy())
                in_play = &o;
        });
    // With no better match the caller gets back the object it passed in, inactive as it is.
    return in_play ? *in_play : found;
}

namespace {

// Whether `body` stands inside a trigger of `zone`, as the physics step would find it.
bool inside(const GameObject& body, const GameObject& zone) {
    const auto* trigger = zone.get_component<platform::Collider>();
    // Only an enabled 3D trigger can contain the body; when the zone has no such collider the
    // answer is no.
    if (!trigger || !trigger->is_trigger || trigger->is_2d() || !trigger->enabled()) return false;
    const platform::Collider::Bounds z = trigger->world_bounds();
    // With a 3D collider on the body the two shapes are tested against each other, so touching the
    // zone's edge can count while the body's centre is still outside.
    if (const auto* own = body.get_component<platform::Collider>(); own && !own->is_2d())
        return platform::Collider::overlaps(own->world_bounds(), own->shape(), z, trigger->shape());
    // A body without one is treated as a point and tested against the trigger's bounding box.
    const glm::vec3 p = body.transform().position();
    return glm::all(glm::greaterThanEqual(p, z.min)) && glm::all(glm::lessThanEqual(p, z.max));
}

}  // namespace

// The target's own line always comes first. The comparison with the player, the steering advice
// and the warning about the stick follow only when there is a player and it is not the target
// itself.
void print_where(const Engine& engine, const GameObject& target, const std::string& shown_name,
                 std::ostream& out) {
    const glm::vec3 at = target.transform().position();
    out << fmt::format("{}: at ({:.1f}, {:.1f}, {:.1f})", shown_name, at.x, at.y, at.z);
    if (auto h = heading_of(target))
        out << fmt::format(", heading {:.0f}° ({})", *h, compass_point(*h));
    if (!target.active_in_hierarchy()) out << ", not active";
    out << '\n';

    const GameObject* player = player_body(engine);
    if (!player) {
        out << "no robot or car to measure from\n";
        return;
    }
    if (player == &target) {
        out << "this is " << called(*player) << ", which you control\n";
        return;
    }
    const glm::vec3 from = player->transform().position();
    out << fmt::format("from {}: {}", called(*player), direction_text(from, at));
    // The same half metre as in direction_text, so no bearing is printed next to "here".
    if (flat_distance(from, at) >= 0.5) out << fmt::format(" (bearing {:.0f}°)", bearing(from, at));
    out << '\n';
    if (inside(*player, target)) out << called(*player) << " is inside " << shown_name << '\n';
    // Points at the controller's own reference and stays null for a player with neither
    // controller, which then gets no steering advice or warning.
    const platform::Ref<platform::OnScreenControl>* stick = nullptr;
    if (auto* robot = player->get_component<platform::RobotController>()) {
        out << walking_stick(*player, *robot, at) << '\n';
        stick = &robot->stick;
    } else if (auto* car = player->get_component<platform::CarController>()) {
        out << driving_stick(*player, at) << '\n';
        stick = &car->stick;
    }
    // The advice above is useless while the stick cannot be touched. The control may also be gone,
    // in which case the message leaves out its name.
    if (stick && !platform::reachable(*stick)) {
        out << "(the stick";
        if (const platform::OnScreenControl* control = stick->get())
            out << ' ' << bare_or_quoted(control->game_object().name());
        out << " is hidden or covered now, so nothing steers; look shows what covers it)\n";
    }
}

void print_map(const Engine& engine, double radius, std::ostream& out) {
    const GameObject* player = player_body(engine);
    if (!player) {
        out << "no map: there is no robot or car in the loaded scenes\n";
        return;
    }
    constexpr int kHalfRows = 10, kHalfCols = 20;  // a character is about twice as tall as wide
    // For a radius of 50 a row is 5 m and a column 2.5 m. The radius must be above zero, because
    // `cell` divides by both.
    const double row_m = radius / kHalfRows, col_m = radius / kHalfCols;
    const glm::vec3 centre = player->transform().position();
    // 21 rows by 41 columns; the odd counts leave a true middle cell, row 10 and column 20, for
    // the player.
    std::vector<std::string> grid(2 * kHalfRows + 1, std::string(2 * kHalfCols + 1, '.'));
    std::vector<MapItem> items = map_items(engine, *player);
    std::vector<bool> on_map(items.size(), false);

    // Rows count from the top, so the northward offset is subtracted. With a radius of 50, an item
    // 12 m east and 30 m north lands in row 10 - 6 = 4 and column 20 + 5 = 25. The radius check
    // bounds the offsets to 10 rows and 20 columns, which keeps the indices inside the grid.
    auto cell = [&](glm::vec3 p) -> std::optional<std::pair<int, int>> {
        const double dx = p.x - centre.x, dz = p.z - centre.z;
        if (std::fabs(dx) > radius || std::fabs(dz) > radius) return std::nullopt;
        return std::pair{kHalfRows - static_cast<int>(std::lround(dz / row_m)),
                         kHalfCols + static_cast<int>(std::lround(dx / col_m))};
    };
    // Numbered things first, the figures over them, the player on top.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (auto rc = cell(items[i].at)) {
            grid[static_cast<std::size_t>(rc->first)][static_cast<std::size_t>(rc->second)] =
                items[i].symbol;
            on_map[i] = true;
        }
    }
    grid[kHalfRows][kHalfCols] = '@';

    out << fmt::format("map of {} m around {}, north up (a row is {} m, a column {} m):\n", radius,
                       called(*player), row_m, col_m);
    const std::string edge = "+" + std::string(2 * kHalfCols + 1, '-') + "+\n";
    out << edge;
    for (auto& row : grid) out << '|' << row << "|\n";
    out << edge;
    out << "  @ " << bare_or_quoted(player->name()) << " (you)\n";
    // Items beyond the radius are listed too, with their distance, so the list can be longer than
    // what the map shows.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MapItem& it = items[i];
        out << "  " << it.symbol << ' ' << it.name;
        if (!it.label.empty() && it.label != it.name) out << " (" << it.label << ')';
        out << ": " << direction_text(centre, it.at) << (on_map[i] ? "" : " (off the map)") << '\n';
    }
}

// Picks the nearest enabled trigger whose name is among the body's goals. Nothing is returned
// without a player, for a body with no goals, or when no such trigger is left.
std::optional<std::string> objective_line(const Engine& engine) {
    const GameObject* player = player_body(engine);
    const BodyGoals* goals = player ? goals_of(*player) : nullptr;
    if (!goals) return std::nullopt;
    const glm::vec3 from = player->transform().position();
    const GameObject* best = nullptr;
    double best_d = 0;
    for (auto* c : engine.find_objects_of_type<platform::Collider>()) {
        const GameObject& o = c->game_object();
        // A trigger on the player itself would be at almost no distance and always win.
        if (!c->is_trigger || !c->enabled() || within(o, player)) continue;
        if (std::find(goals->triggers.begin(), goals->triggers.end(), o.name()) ==
            goals->triggers.end())
            continue;
        // Height counts in the choice, unlike in the flat distance that is printed, so a goal on
        // the player's own floor can beat one right overhead.
        const double d = glm::length(o.transform().position() - from);
        if (!best || d < best_d) best = &o, best_d = d;
    }
    if (!best) return std::nullopt;
    return fmt::format("{}: {}", bare_or_quoted(best->name()),
                       direction_text(from, best->transform().position()));
}

// Nothing means that no enabled text was found; a countdown that shows an empty text still returns
// a value.
std::optional<std::string> shown_countdown(const Engine& engine) {
    const GameObject* o = engine.find(kCountdown);
    const auto* text = o ? o->get_component<platform::Text>() : nullptr;
    if (!text || !text->enabled()) return std::nullopt;
    return text->text;
}

}  // namespace rr::app
