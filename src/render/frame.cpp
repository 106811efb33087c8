#include "render/frame.hpp"

#include "platform/engine.hpp"
#include "platform/kit/cameras.hpp"
#include "platform/kit/minimap.hpp"
#include "platform/kit/renderer.hpp"
#include "platform/physics.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace rr::render {

namespace {

using platform::GameObject;

// Shown objects of the loaded scenes, in scene order, with their live components.
template <class F>
void for_each_shown_component(const platform::Engine& engine, F&& f) {
    const platform::Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const platform::Scene* scene : scenes) {
        if (!scene) continue;
        scene->for_each_object([&](GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            for (const auto& c : o.components())
                if (c->alive()) f(o, *c);
        });
    }
}

CameraView overview(const platform::Engine& engine) {
    CameraView view;
    glm::vec3 focus(0.0f);
    if (auto* map = engine.find_object_of_type<platform::Minimap>(true))
        if (GameObject* t = map->target.get()) focus = t->transform().position();
    view.position = focus + glm::vec3(0, 12, -16);
    const glm::vec3 look = glm::normalize(focus - view.position);
    view.rotation = glm::quatLookAtLH(look, glm::vec3(0, 1, 0));
    return view;
}

// The model matrix of a shape that spans its object's box collider.
glm::mat4 spanning(const GameObject& o) {
    glm::mat4 m = o.transform().local_to_world();
    if (auto* box = o.get_component<platform::BoxCollider>()) {
        // The zone stands on the box's floor.
        const glm::vec3 floor = box->center - glm::vec3(0, box->size.y * 0.5f, 0);
        m = glm::translate(m, floor);
        m = glm::scale(m, glm::vec3(box->size.x, box->size.y, box->size.z));
    }
    return m;
}

void add_item(const GameObject& o, const platform::MeshRenderer* r, std::vector<WorldItem>& out) {
    WorldItem item;
    item.mesh = mesh_id(r->mesh);
    item.model = mesh_shapes()[static_cast<std::size_t>(item.mesh)].spans_box_collider
                     ? spanning(o)
                     : o.transform().local_to_world();
    if (!r->materials.empty() && r->materials.front()) {
        item.colour = r->materials.front()->color;
        item.texture = r->materials.front()->main_texture;
    }
    out.push_back(std::move(item));
}

void add_minimap(const platform::Minimap* map, Frame& out) {
    out.minimap_shown = map && map->enabled();
    if (!out.minimap_shown) return;
    const glm::vec3 centre = map->centre();
    const float range = map->range > 0 ? map->range : 1.0f;
    for (platform::MinimapMarker* m : map->visible_markers()) {
        const glm::vec3 d = m->transform().position() - centre;
        out.minimap.push_back({glm::vec2(d.x, d.z) / range, m->color});
    }
}

// The deeper of two cameras; the first on a tie.
void keep_deeper(const platform::Camera*& best, const platform::Component& c) {
    auto* camera = dynamic_cast<const platform::Camera*>(&c);
    if (camera && camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
}

CameraView view_of(const platform::Engine& engine, const platform::Camera* best) {
    if (!best) return overview(engine);
    CameraView view;
    view.position = best->transform().position();
    view.rotation = best->transform().rotation();
    view.field_of_view = best->field_of_view;
    view.near_clip = best->near_clip;
    view.far_clip = best->far_clip;
    return view;
}

}  // namespace

CameraView choose_camera(const platform::Engine& engine) {
    const platform::Camera* best = nullptr;
    for_each_shown_component(
        engine, [&](const GameObject&, const platform::Component& c) { keep_deeper(best, c); });
    return view_of(engine, best);
}

// One walk over the scenes, without allocating once the lists have their size: the game
// thread does this every frame while a window is open.
void capture_frame(const platform::Engine& engine, Frame& out) {
    out.number = engine.frame_count();
    out.world.clear();
    out.minimap.clear();
    const platform::Camera* best = nullptr;
    const platform::Minimap* map = nullptr;
    for_each_shown_component(engine, [&](const GameObject& o, const platform::Component& c) {
        if (auto* r = dynamic_cast<const platform::MeshRenderer*>(&c)) {
            if (r->enabled()) add_item(o, r, out.world);
        } else if (auto* m = dynamic_cast<const platform::Minimap*>(&c)) {
            if (!map) map = m;
        } else {
            keep_deeper(best, c);
        }
    });
    out.camera = view_of(engine, best);
    add_minimap(map, out);
}

}  // namespace rr::render
