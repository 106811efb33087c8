#include "app/printers.hpp"

#include "app/script_syntax.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

#include <fmt/format.h>

namespace rr::app {

namespace {

template <class C>
std::string state(const C& c, std::string text) {
    return c.enabled() ? text : text + " (disabled)";
}

std::string details(const platform::GameObject& o) {
    std::string out;
    for (auto* t : o.get_components<platform::Text>())
        out += "  " + state(*t, "text " + quote(t->text));
    for (auto* b : o.get_components<platform::Button>())
        out +=
            "  " + state(*b, b->interactable ? "button interactable" : "button not-interactable");
    for (auto* i : o.get_components<platform::Image>())
        out += "  " + state(*i, fmt::format("image fill {}", i->fill_amount()));
    for (auto* s : o.get_components<platform::Slider>())
        out += "  " + state(*s, fmt::format("slider {}", s->value()));
    return out;
}

void print_tree(const platform::GameObject& o, int depth, std::size_t index, std::ostream& out) {
    if (!o.active_in_hierarchy()) return;
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
    if (depth > 0) out << '#' << index << ' ';
    out << bare_or_quoted(o.name()) << details(o) << '\n';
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
        bool shown = false;
        for (auto& root : scene->roots()) {
            if (!root->active_in_hierarchy()) continue;
            if (scene != active && !shown) out << "kept across scene loads:\n";
            shown = true;
            print_tree(*root, 0, 0, out);
        }
    }
}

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
