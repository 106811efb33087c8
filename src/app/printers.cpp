/*
 * Turns engine state into the text the console prints. print_look goes through the loaded scenes
 * and hands each active root to print_tree, which writes one line per object from details and
 * placement and then recurses into the children. Names, texts and keys pass through the quoting
 * helpers of the script syntax, so an odd name comes out in a form a script line can take back.
 */
#include "app/printers.hpp"

#include "app/script_syntax.hpp"
#include "engine/engine.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace rr::app {

namespace {

// The suffix tells of the component's own enabled flag; an object that is inactive in the
// hierarchy never gets this far, because print_tree skips it.
template <class C>
std::string state(const C& c, std::string text) {
    return c.enabled() ? text : text + " (disabled)";
}

// Every piece starts with two spaces, so the pieces join without separators and an object with
// none of these components adds nothing to its line.
std::string details(const platform::GameObject& o) {
    std::string out;
    for (auto* t : o.get_components<platform::Text>())
        out += "  " + state(*t, "text " + quote(t->text));
    for (auto* b : o.get_components<platform::Button>())
        out +=
            "  " + state(*b, b->interactable ? "button interactable" : "button not-interactable");
    // A button's or a control's face says nothing of its own.
    const bool face =
        o.get_component<platform::Button>() || o.get_component<platform::OnScreenControl>();
    for (auto* i : o.get_components<platform::Image>())
        if (!face) out += "  " + state(*i, fmt::format("image fill {}", i->fill_amount()));
    for (auto* c : o.get_components<platform::OnScreenControl>())
        out += "  " + state(*c, fmt::format("control {}", fmt::join(c->axes, ",")));
    for (auto* s : o.get_components<platform::Slider>())
        out += "  " + state(*s, fmt::format("slider {}", s->value()));
    return out;
}

// Where it sits on the screen (left,bottom width x height) and, for what takes touches,
// what covers its centre. Plain groups that only fill their parent say nothing.
std::string placement(const platform::GameObject& o) {
    // Only a root canvas is described by its sorting order; a canvas nested in another falls
    // through and is treated like any other object with a rectangle.
    if (auto* c = o.get_component<platform::Canvas>())
        if (platform::canvas_root(o) == &o)
            return fmt::format("  canvas order {}", c->sorting_order);
    const auto rect = platform::screen_rect(o);
    if (!rect) return "";
    const auto* graphic = o.get_component<platform::Graphic>();
    // A button or control counts even while disabled, but a plain graphic must be enabled and a
    // raycast target.
    const bool touchable = o.get_component<platform::Button>() ||
                           o.get_component<platform::OnScreenControl>() ||
                           (graphic && graphic->raycast_target && graphic->enabled());
    if (!graphic && !touchable && !o.get_component<platform::RectTransform>()) return "";
    std::string out =
        fmt::format("  rect {},{} {}x{}", rect->min.x, rect->min.y, rect->size.x, rect->size.y);
    if (!touchable) return out;
    // A panel's own buttons over its centre do not cover it; a button needs the tap itself.
    const platform::TouchHit hit = platform::hit_at_centre(o);
    if (!hit.graphic) return out + "  takes no taps";
    const platform::GameObject& top = hit.graphic->game_object();
    // The topmost graphic is the object itself or something below it. That is enough for a panel,
    // while a button whose child takes the tap without passing it on is still reported as covered,
    // with the child's path.
    const bool own = &top == &o || top.is_descendant_of(o);
    if (platform::lands_on(hit, o) || (own && !o.get_component<platform::Button>())) return out;
    return out + "  covered by " + script_path(top);
}

// An inactive object hides its whole subtree. The index is the position among all children, hidden
// ones included, so with child 0 inactive the first child shown is #1.
void print_tree(const platform::GameObject& o, int depth, std::size_t index, std::ostream& out) {
    if (!o.active_in_hierarchy()) return;
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (depth > 0) out << '#' << index << ' ';
    out << bare_or_quoted(o.name()) << details(o) << placement(o) << '\n';
    for (std::size_t i = 0; i < o.child_count(); ++i) print_tree(o.child(i), depth + 1, i, out);
}

}  // namespace

void print_look(const platform::Engine& engine, std::ostream& out) {
    const platform::Scene* active = engine.active_scene();
    if (active)
        out << "scene " << quote(active->name()) << " (build index " << active->build_index()
            << ")\n";
    else
        out << "no scene loaded\n";
    for (const platform::Scene* scene : engine.loaded_scenes()) {
        // Set per scene, so the heading appears once, and only when a scene other than the active
        // one has an active root to show.
        bool shown = false;
        for (auto& root : scene->roots()) {
            if (!root->active_in_hierarchy()) continue;
            if (scene != active && !shown) out << "kept across scene loads:\n";
            shown = true;
            print_tree(*root, 0, 0, out);
        }
    }
}

// The recursion reaches the root first, so names join from the root down and the path has no
// leading slash.
std::string script_path(const platform::GameObject& o) {
    std::string name = bare_or_quoted(o.name());
    return o.parent() ? script_path(*o.parent()) + "/" + name : name;
}

// With int and float ruled out the value must be a string; a further alternative in PrefValue
// would make the std::get throw until it gets a line here.
std::string describe_pref(const platform::PrefValue& value) {
    if (auto* i = std::get_if<std::int32_t>(&value)) return fmt::format("int {}", *i);
    if (auto* f = std::get_if<float>(&value)) return fmt::format("float {}", *f);
    return "string " + quote(std::get<std::string>(value));
}

void print_prefs(const platform::SettingsStore& store, std::ostream& out) {
    auto entries = store.entries();
    if (entries.empty()) out << "no stored keys\n";
    for (auto& [key, value] : entries)
        out << bare_or_quoted(key) << ' ' << describe_pref(value) << '\n';
}

void print_log(const std::vector<platform::LogLine>& lines, std::ostream& out) {
    if (lines.empty()) out << "no log lines since the last mark\n";
    for (auto& line : lines)
        out << (line.level == platform::LogLevel::Error ? "error: " : "") << line.text << '\n';
}

}  // namespace rr::app
