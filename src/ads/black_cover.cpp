/*
 * Clones a UI object tree into another scene by walking it from the root down and copying a fixed
 * set of component types field by field. copy_black_cover makes the root object, then copy_into
 * fills it and calls itself for each child. Components of other types are left out, so the copy
 * shows what the source shows but runs none of its behaviour.
 */
#include "ads/black_cover.hpp"

#include "engine/scene.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

namespace rr {

namespace {

using platform::GameObject;

// Adds nothing when the source has no C. The constexpr branches for other types are discarded at
// compile time, so the fields they name need not exist on C.
template <class C>
void copy_component(const GameObject& from, GameObject& to) {
    if (const C* c = from.get_component<C>()) {
        C& copy = to.add_component<C>();
        copy.set_enabled(c->enabled());
        if constexpr (std::is_same_v<C, platform::Canvas>) copy.sorting_order = c->sorting_order;
        if constexpr (std::is_base_of_v<platform::Graphic, C>) {
            copy.color = c->color;
            copy.raycast_target = c->raycast_target;
        }
        if constexpr (std::is_same_v<C, platform::Image>) {
            copy.sprite = c->sprite;
            copy.set_fill_amount(c->fill_amount());
        }
        if constexpr (std::is_same_v<C, platform::Text>) {
            copy.text = c->text;
            copy.font_size = c->font_size;
        }
        if constexpr (std::is_same_v<C, platform::RectTransform>) {
            copy.anchor_min = c->anchor_min;
            copy.anchor_max = c->anchor_max;
            copy.pivot = c->pivot;
            copy.anchored_position = c->anchored_position;
            copy.size_delta = c->size_delta;
        }
    }
}

void copy_into(const GameObject& from, GameObject& to) {
    to.set_active(from.active_self());
    copy_component<platform::RectTransform>(from, to);
    copy_component<platform::Canvas>(from, to);
    copy_component<platform::Image>(from, to);
    copy_component<platform::Text>(from, to);
    // Children are created in source order, which keeps their sibling order in the copy.
    for (auto& child : from.children()) copy_into(*child, to.add_child(child->name()));
}

}  // namespace

GameObject& copy_black_cover(const GameObject& cover, platform::Scene& scene) {
    GameObject& copy = scene.create(cover.name());
    copy_into(cover, copy);
    return copy;
}

}  // namespace rr
