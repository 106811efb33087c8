/*
 * Finds what a touch at a screen point would land on, and delivers taps through the same search.
 * Each outermost canvas offers its topmost graphic, the sorting order picks between canvases, and
 * the button is then looked up from the winning graphic towards its canvas. The helpers for a
 * single object test the centre of its rectangle, so an object covered there counts as covered.
 */
#include "platform/ui_touch.hpp"

#include "platform/engine.hpp"
#include "platform/ui.hpp"

namespace rr::platform {

namespace {

// The topmost raycast target at a point within one canvas: the last one met in drawing
// order (depth-first, parents before children).
struct CanvasSearch {
    glm::vec2 point;
    Graphic* top = nullptr;

    // A later hit overwrites `top`, which is how the last drawn wins. Children are visited even
    // when the point misses their parent, since they may reach outside it. An object without a
    // RectTransform passes its parent's rectangle on.
    void visit(const GameObject& o, const ScreenRect& parent) {
        if (!o.active_in_hierarchy()) return;
        const auto* rt = o.get_component<RectTransform>();
        const ScreenRect r = rt ? rt->within(parent) : parent;
        if (r.contains(point)) {
            auto* g = o.get_component<Graphic>();
            if (g && g->enabled() && g->raycast_target) top = g;
        }
        for (const auto& child : o.children()) visit(*child, r);
    }
};

// Calls `f(object, canvas)` for every shown, enabled canvas that is not inside another
// canvas, in hierarchy order.
template <class F>
void for_each_canvas(const GameObject& o, F& f) {
    if (!o.active_in_hierarchy()) return;
    if (auto* c = o.get_component<Canvas>()) {
        if (c->enabled()) f(o, *c);
        // Stops at a disabled canvas too, so nothing beneath it is offered. A nested canvas is
        // searched as part of the outer one, without its own sorting order.
        return;
    }
    for (const auto& child : o.children()) for_each_canvas(*child, f);
}

// A disabled button is passed over and the climb goes on. The canvas object itself is still
// examined before the loop ends.
Button* button_for(const Graphic& g, const GameObject& canvas) {
    for (const GameObject* o = &g.game_object(); o; o = o->parent()) {
        auto* b = o->get_component<Button>();
        if (b && b->enabled()) return b;
        if (o == &canvas) break;
    }
    return nullptr;
}

bool within(const GameObject& o, const GameObject& root) {
    return &o == &root || o.is_descendant_of(root);
}

}  // namespace

TouchHit hit_test(const Engine& engine, glm::vec2 point) {
    TouchHit hit{point, nullptr, nullptr};
    const GameObject* hit_canvas = nullptr;
    int hit_order = 0;
    auto search = [&](const GameObject& root, const Canvas& canvas) {
        CanvasSearch s{point};
        s.visit(root, ScreenRect{{0.0f, 0.0f}, kReferenceScreen});
        // Hierarchy order: of two canvases with the same order, the later one is on top.
        if (s.top && (!hit_canvas || canvas.sorting_order >= hit_order)) {
            hit.graphic = s.top;
            hit_canvas = &root;
            hit_order = canvas.sorting_order;
        }
    };
    // The persistent scene comes second, so it wins a tie against the active scene.
    const Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const Scene* scene : scenes) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) for_each_canvas(*root, search);
    }
    if (hit.graphic) hit.button = button_for(*hit.graphic, *hit_canvas);
    return hit;
}

TouchHit tap_at(Engine& engine, glm::vec2 point) {
    TouchHit hit = hit_test(engine, point);
    if (hit.button) hit.button->click();
    return hit;
}

TouchHit hit_at_centre(const GameObject& o) {
    const std::optional<ScreenRect> r = screen_rect(o);
    if (!r) return TouchHit{};
    return hit_test(o.engine(), r->centre());
}

// The graphic must belong to `o`, and a button found must be `o` or an ancestor of it. A panel
// whose centre is covered by its own child button therefore fails, while a label inside a button
// passes.
bool lands_on(const TouchHit& hit, const GameObject& o) {
    if (!hit.graphic || !within(hit.graphic->game_object(), o)) return false;
    return !hit.button || within(o, hit.button->game_object());
}

bool uncovered(const GameObject& o) {
    return o.active_in_hierarchy() && lands_on(hit_at_centre(o), o);
}

// Clicks only if the button found is on `o` itself. `hit` is filled in before that check, so a
// caller can see what was in the way. The result is also false when click() declines, as for a
// button that is not interactable.
bool tap(GameObject& o, TouchHit* hit) {
    const TouchHit h = hit_at_centre(o);
    if (hit) *hit = h;
    if (!h.button || &h.button->game_object() != &o || !lands_on(h, o)) return false;
    return h.button->click();
}

}  // namespace rr::platform
