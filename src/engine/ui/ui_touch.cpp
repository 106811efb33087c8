#include "engine/ui/ui_touch.hpp"

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui.hpp"

namespace rr::platform {

namespace {

// The topmost raycast target at a point within one canvas: the last one met in drawing
// order (depth-first, parents before children).
struct CanvasSearch {
    glm::vec2 point;
    Graphic* top = nullptr;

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

// Where a scene's objects come in the hit test's hierarchy order: the loaded scene's
// first, then the ones kept across loads; -1 for a scene that is neither.
int scene_rank(const Engine& engine, const Scene& scene) {
    if (&scene == engine.active_scene()) return 0;
    if (&scene == &engine.persistent_scene()) return 1;
    return -1;
}

std::size_t root_index(const GameObject& root) {
    const auto& roots = root.scene().roots();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == &root) return i;
    return roots.size();
}

std::size_t depth(const GameObject* o) {
    std::size_t d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

// Whether `a` comes before `b` in hierarchy order (depth-first, parents before children,
// roots in order), both in the same scene.
bool before(const GameObject& a, const GameObject& b) {
    const GameObject *x = &a, *y = &b;
    const std::size_t da = depth(x), db = depth(y);
    for (std::size_t d = da; d > db; --d) x = x->parent();
    for (std::size_t d = db; d > da; --d) y = y->parent();
    if (x == y) return da < db;  // an ancestor comes before its descendants
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    if (!x->parent()) return root_index(*x) < root_index(*y);
    return x->sibling_index() < y->sibling_index();
}

// Whether canvas root `a` is drawn before (below, at equal order) canvas root `b`.
bool drawn_before(const Engine& engine, const GameObject& a, const GameObject& b) {
    const int ra = scene_rank(engine, a.scene()), rb = scene_rank(engine, b.scene());
    if (ra != rb) return ra < rb;
    return before(a, b);
}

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
    for (const Canvas* canvas : engine.canvases()) {
        // Only shown, enabled canvases of the loaded scenes, and not one inside another
        // canvas, which is drawn as part of that one.
        if (!canvas->alive() || !canvas->is_active_and_enabled()) continue;
        const GameObject& root = canvas->game_object();
        if (scene_rank(engine, root.scene()) < 0 || canvas_root(root) != &root) continue;
        CanvasSearch s{point};
        s.visit(root, ScreenRect{{0.0f, 0.0f}, kReferenceScreen});
        if (!s.top) continue;
        // The higher order is above; of two with the same order, the later in hierarchy.
        const bool above =
            !hit_canvas || canvas->sorting_order > hit_order ||
            (canvas->sorting_order == hit_order && drawn_before(engine, *hit_canvas, root));
        if (above) {
            hit.graphic = s.top;
            hit_canvas = &root;
            hit_order = canvas->sorting_order;
        }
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

bool lands_on(const TouchHit& hit, const GameObject& o) {
    if (!hit.graphic || !within(hit.graphic->game_object(), o)) return false;
    return !hit.button || within(o, hit.button->game_object());
}

bool uncovered(const GameObject& o) {
    return o.active_in_hierarchy() && lands_on(hit_at_centre(o), o);
}

bool tap(GameObject& o, TouchHit* hit) {
    const TouchHit h = hit_at_centre(o);
    if (hit) *hit = h;
    if (!h.button || &h.button->game_object() != &o || !lands_on(h, o)) return false;
    return h.button->click();
}

}  // namespace rr::platform
