#pragma once
// Building blocks of the menu scenes, each a named child of its parent with its place on
// the 1280 x 720 reference screen: groups that only hold, covers that take every tap below
// them, notices that take none, bars, and buttons with a label.

#include "engine/game_object.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>

namespace rr::scenes::widgets {

namespace anchor = platform::anchor;

// A box of `size` whose centre sits `offset` from the point `at` of the parent.
struct Box {
    glm::vec2 at;
    glm::vec2 offset;
    glm::vec2 size;
};

// The name of element `i` of an array field: "levels[3]".
inline std::string element(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

inline platform::GameObject& child(platform::GameObject& parent, std::string name, bool shown) {
    platform::GameObject& o = parent.add_child(std::move(name));
    o.set_active(shown);
    return o;
}

inline platform::GameObject& placed(platform::GameObject& o, const Box& box) {
    platform::rect_transform(o).place(box.at, box.offset, box.size);
    return o;
}

// Fills its parent and draws nothing: the taps go to what it holds or what is below.
inline platform::GameObject& group(platform::GameObject& parent, std::string name,
                                   bool shown = true) {
    platform::GameObject& o = child(parent, std::move(name), shown);
    platform::rect_transform(o).stretch();
    return o;
}

// Fills its parent with a colour and takes every tap that none of its own buttons takes.
inline platform::GameObject& cover(platform::GameObject& parent, std::string name, glm::vec4 colour,
                                   bool shown = true) {
    platform::GameObject& o = group(parent, std::move(name), shown);
    o.add_component<platform::Image>().color = colour;
    return o;
}

// A text that only shows something; the taps go through it.
inline platform::Text& notice(platform::GameObject& parent, std::string name, std::string words,
                              const Box& box, bool shown = true) {
    auto& t = placed(child(parent, std::move(name), shown), box).add_component<platform::Text>();
    t.text = std::move(words);
    t.raycast_target = false;
    return t;
}

// A picture that only shows something.
inline platform::Image& picture(platform::GameObject& parent, std::string name, const Box& box,
                                bool shown = true) {
    auto& i = placed(child(parent, std::move(name), shown), box).add_component<platform::Image>();
    i.raycast_target = false;
    return i;
}

// An image bar that starts empty.
inline platform::Image& fill_bar(platform::GameObject& parent, std::string name, const Box& box) {
    auto& bar = picture(parent, std::move(name), box);
    bar.set_fill_amount(0.0f);
    return bar;
}

inline platform::Slider& slider(platform::GameObject& parent, std::string name, float min,
                                float max, const Box& box) {
    auto& s = placed(child(parent, std::move(name), true), box).add_component<platform::Slider>();
    s.set_range(min, max);
    s.set_value(min);
    return s;
}

// A button with its label filling it; `on_click` may be empty for a button wired later.
inline platform::Button& button(platform::GameObject& parent, std::string name, std::string label,
                                std::function<void()> on_click, const Box& box, bool shown = true) {
    platform::GameObject& o = placed(child(parent, std::move(name), shown), box);
    o.add_component<platform::Image>();
    auto& b = o.add_component<platform::Button>();
    if (on_click) b.add_listener(std::move(on_click));
    platform::GameObject& text = child(o, "Label", true);
    platform::rect_transform(text).stretch();
    text.add_component<platform::Text>().text = std::move(label);
    return b;
}

// A component that waits switched off until something switches it on (an ad placement
// that a loading overlay brings in).
template <class C>
C& switched_off(platform::GameObject& o) {
    auto& c = o.add_component<C>();
    c.set_enabled(false);
    return c;
}

// A listener that calls `fn` on the component while it lives.
template <class C, class F>
std::function<void()> on(C& component, F fn) {
    return [c = platform::Ref<C>(component), fn] {
        if (C* live = c.get()) fn(*live);
    };
}

// A listener that shows (or hides) an object while it lives.
inline std::function<void()> set_shown(platform::GameObject& o, bool shown) {
    return [target = platform::Ref<platform::GameObject>(o), shown] {
        if (platform::GameObject* live = target.get()) live->set_active(shown);
    };
}

}  // namespace rr::scenes::widgets
