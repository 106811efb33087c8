#include "ads/black_cover.hpp"

#include "platform/ui.hpp"

namespace rr {

namespace {

using platform::GameObject;

template <class C>
void copy_component(const GameObject& from, GameObject& to) {
    if (const C* c = from.get_component<C>()) {
        C& copy = to.add_component<C>();
        copy.set_enabled(c->enabled());
        if constexpr (std::is_same_v<C, platform::Canvas>) copy.sorting_order = c->sorting_order;
        if constexpr (std::is_same_v<C, platform::Image>) {
            copy.sprite = c->sprite;
            copy.color = c->color;
            copy.set_fill_amount(c->fill_amount());
        }
        if constexpr (std::is_same_v<C, platform::Text>) {
            copy.text = c->text;
            copy.color = c->color;
            copy.font_size = c->font_size;
        }
    }
}

void copy_into(const GameObject& from, GameObject& to) {
    to.set_active(from.active_self());
    copy_component<platform::Canvas>(from, to);
    copy_component<platform::Image>(from, to);
    copy_component<platform::Text>(from, to);
    for (auto& child : from.children()) copy_into(*child, to.add_child(child->name()));
}

}  // namespace

void make_cover(GameObject& holder, int canvas_order, glm::vec4 colour,
                const std::string& caption) {
    holder.add_component<platform::Canvas>().sorting_order = canvas_order;
    holder.add_component<platform::Image>().color = colour;
    if (!caption.empty()) holder.add_child("Label").add_component<platform::Text>().text = caption;
}

GameObject& copy_black_cover(const GameObject& cover, platform::Scene& scene) {
    GameObject& copy = scene.create(cover.name());
    copy_into(cover, copy);
    return copy;
}

}  // namespace rr
