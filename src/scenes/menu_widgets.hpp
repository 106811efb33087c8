#pragma once
// Building blocks of the menu scenes: panels, texts, images, bars and buttons with a
// label, each a named child of its parent.

#include "platform/engine.hpp"
#include "platform/ui.hpp"

#include <functional>
#include <string>

namespace rr::scenes::widgets {

// The name of element `i` of an array field: "levels[3]".
inline std::string element(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

inline platform::GameObject& panel(platform::GameObject& parent, std::string name,
                                   bool shown = true) {
    platform::GameObject& o = parent.add_child(std::move(name));
    o.set_active(shown);
    return o;
}

inline platform::Text& text(platform::GameObject& parent, std::string name, std::string words) {
    auto& t = panel(parent, std::move(name)).add_component<platform::Text>();
    t.text = std::move(words);
    return t;
}

inline platform::Image& image(platform::GameObject& parent, std::string name, bool shown = true) {
    return panel(parent, std::move(name), shown).add_component<platform::Image>();
}

// An image bar that starts empty.
inline platform::Image& fill_bar(platform::GameObject& parent, std::string name) {
    auto& bar = image(parent, std::move(name));
    bar.set_fill_amount(0.0f);
    return bar;
}

inline platform::Slider& slider(platform::GameObject& parent, std::string name, float min,
                                float max) {
    auto& s = panel(parent, std::move(name)).add_component<platform::Slider>();
    s.set_range(min, max);
    s.set_value(min);
    return s;
}

// A button with its label; `on_click` may be empty for a button wired later.
inline platform::Button& button(platform::GameObject& parent, std::string name, std::string label,
                                std::function<void()> on_click, bool shown = true) {
    platform::GameObject& o = panel(parent, std::move(name), shown);
    auto& b = o.add_component<platform::Button>();
    if (on_click) b.add_listener(std::move(on_click));
    text(o, "Label", std::move(label));
    return b;
}

// A listener that calls `fn` on the component while it lives.
template <class C, class F>
std::function<void()> on(C& component, F fn) {
    return [c = platform::Ref<C>(component), fn] {
        if (C* live = c.get()) fn(*live);
    };
}

}  // namespace rr::scenes::widgets
