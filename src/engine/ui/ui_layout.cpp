/*
 * Works out where UI objects lie on the reference screen. `screen_rect` finds the outermost canvas
 * above an object, then descends from that canvas's full-screen rectangle, with each RectTransform
 * turning its parent's rectangle into its own. Nothing is cached here, so a changed setting shows
 * in the next call.
 */
#include "engine/ui/ui_layout.hpp"

#include "engine/game_object.hpp"
#include "engine/ui/ui.hpp"

namespace rr::platform {

RectTransform& RectTransform::place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // Equal anchors span nothing, so `size_delta` alone is the size.
    anchor_min = anchor_max = anchor;
    pivot = {0.5f, 0.5f};
    anchored_position = offset;
    size_delta = size;
    return *this;
}

RectTransform& RectTransform::stretch(float inset) {
    anchor_min = {0.0f, 0.0f};
    anchor_max = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchored_position = {0.0f, 0.0f};
    size_delta = {-2.0f * inset, -2.0f * inset};
    return *this;
}

// On a 1280 x 720 parent, anchors {1, 1}, position {-60, -40}, size {100, 60} and a central pivot
// put the pivot at (1220, 680) and the corner at (1170, 650).
ScreenRect RectTransform::within(const ScreenRect& parent) const {
    const glm::vec2 lo = anchor_min, hi = anchor_max, at = pivot;
    const glm::vec2 low = parent.min + parent.size * lo;
    const glm::vec2 span = parent.size * (hi - lo);
    ScreenRect r;
    r.size = span + size_delta.get();
    const glm::vec2 pivot_at = low + span * at + anchored_position.get();
    r.min = pivot_at - r.size * at;
    return r;
}

const GameObject* canvas_root(const GameObject& o) {
    const GameObject* root = nullptr;
    // Climbs past the first canvas found, so a nested one is laid out inside the outer.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->get_component<Canvas>()) root = p;
    return root;
}

namespace {
// `root` must be `o` or an ancestor, or the climb runs out of parents. The root's own
// RectTransform is ignored.
ScreenRect rect_below(const GameObject& o, const GameObject& root) {
    if (&o == &root) return ScreenRect{{0.0f, 0.0f}, kReferenceScreen};
    const ScreenRect parent = rect_below(*o.parent(), root);
    const auto* rt = o.get_component<RectTransform>();
    return rt ? rt->within(parent) : parent;
}
}  // namespace

std::optional<ScreenRect> screen_rect(const GameObject& o) {
    const GameObject* root = canvas_root(o);
    if (!root) return std::nullopt;
    return rect_below(o, *root);
}

RectTransform& rect_transform(GameObject& o) {
    if (auto* rt = o.get_component<RectTransform>()) return *rt;
    return o.add_component<RectTransform>();
}

}  // namespace rr::platform
