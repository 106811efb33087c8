#include "scenes/widgets.hpp"

#include "engine/ui/on_screen_control.hpp"

namespace rr::scenes::widgets {

using platform::GameObject;

std::string element(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

GameObject& child(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.add_child(std::move(name));
    o.set_active(shown);
    return o;
}

GameObject& placed(GameObject& o, const Box& box) {
    platform::rect_transform(o).place(box.at, box.offset, box.size);
    return o;
}

GameObject& group(GameObject& parent, std::string name, bool shown) {
    GameObject& o = child(parent, std::move(name), shown);
    platform::rect_transform(o).stretch();
    return o;
}

GameObject& cover(GameObject& parent, std::string name, glm::vec4 colour, bool shown) {
    GameObject& o = group(parent, std::move(name), shown);
    o.add_component<platform::Image>().color = colour;
    return o;
}

GameObject& card(GameObject& parent, std::string name, const Box& box, glm::vec4 colour,
                 bool shown) {
    GameObject& o = placed(child(parent, std::move(name), shown), box);
    o.add_component<platform::Image>().color = colour;
    return o;
}

namespace {

platform::Text& add_plain_text(GameObject& o, std::string words) {
    auto& t = o.add_component<platform::Text>();
    t.text = std::move(words);
    t.raycast_target = false;
    return t;
}

}  // namespace

platform::Text& plain_text(GameObject& parent, std::string name, std::string words, const Box& box,
                           bool shown) {
    return add_plain_text(placed(child(parent, std::move(name), shown), box), std::move(words));
}

platform::Text& plain_text(GameObject& parent, std::string name, std::string words, bool shown) {
    return add_plain_text(child(parent, std::move(name), shown), std::move(words));
}

platform::Image& picture(GameObject& parent, std::string name, const Box& box, bool shown) {
    auto& i = placed(child(parent, std::move(name), shown), box).add_component<platform::Image>();
    i.raycast_target = false;
    return i;
}

platform::Image& fill_bar(GameObject& parent, std::string name, const Box& box, bool shown) {
    auto& bar = picture(parent, std::move(name), box, shown);
    bar.set_fill_amount(0.0f);
    return bar;
}

platform::Slider& slider(GameObject& parent, std::string name, float min, float max,
                         const Box& box) {
    auto& s = placed(child(parent, std::move(name)), box).add_component<platform::Slider>();
    s.set_range(min, max);
    s.set_value(min);
    return s;
}

platform::Button& text_button(GameObject& parent, std::string name, std::string label,
                              std::function<void()> on_click, const Box& box, bool shown,
                              const ButtonStyle& look) {
    platform::Button& b =
        face_button(parent, std::move(name), std::move(on_click), box, shown, look.face);
    GameObject& text = group(b.game_object(), "Label");
    auto& words = text.add_component<platform::Text>();
    words.text = std::move(label);
    words.raycast_target = look.label_takes_taps;
    return b;
}

platform::Button& face_button(GameObject& parent, std::string name, std::function<void()> on_click,
                              const Box& box, bool shown, glm::vec4 face) {
    GameObject& o = placed(child(parent, std::move(name), shown), box);
    o.add_component<platform::Image>().color = face;
    auto& b = o.add_component<platform::Button>();
    if (on_click) b.add_listener(std::move(on_click));
    return b;
}

platform::OnScreenControl& touch_control(GameObject& o, std::vector<std::string> axes) {
    if (!o.get_component<platform::Image>()) o.add_component<platform::Image>();
    auto& c = o.add_component<platform::OnScreenControl>();
    c.axes = std::move(axes);
    return c;
}

std::function<void()> set_shown(GameObject& o, bool shown) {
    return [target = platform::Ref<GameObject>(o), shown] {
        if (GameObject* live = target.get()) live->set_active(shown);
    };
}

std::function<void()> swap_shown(GameObject& hide, GameObject& show) {
    return [hidden = set_shown(hide, false), shown = set_shown(show, true)] {
        hidden();
        shown();
    };
}

}  // namespace rr::scenes::widgets
