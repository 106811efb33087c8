#include "render/frame.hpp"

#include "engine/engine.hpp"
#include "engine/camera.hpp"
#include "kit/minimap.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/icons.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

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
        out.minimap.push_back({glm::vec2(d.x, d.z) / range, m->color, marker_icon(m->label)});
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

// A not-interactable button's face is drawn faded, as engines tint a disabled button.
constexpr glm::vec4 kDisabledTint{0.6f, 0.6f, 0.6f, 0.5f};

UiItem& next_ui(Frame& out) {
    if (out.ui_count == out.ui.size()) out.ui.emplace_back();
    UiItem& item = out.ui[out.ui_count++];
    std::string text = std::move(item.text);  // its storage, for the next text
    item = UiItem{};
    item.text = std::move(text);
    item.text.clear();
    return item;
}

glm::vec4 sprite_uv(const platform::Sprite& s) {
    if (!s.texture || s.texture->width <= 0 || s.texture->height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(s.texture->width), h = static_cast<float>(s.texture->height);
    return {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.width) / w,
            (s.rect.y + s.rect.height) / h};
}

// What an object inherits from the control it lies in.
struct Within {
    int control = -1;
    bool disabled = false;
};

// One object of a canvas and what it draws, then its children over it.
void add_ui(const platform::Engine& engine, const GameObject& o, const platform::ScreenRect& parent,
            Within within, Frame& out) {
    if (!o.active_in_hierarchy()) return;
    const auto* rt = o.get_component<platform::RectTransform>();
    const platform::ScreenRect r = rt ? rt->within(parent) : parent;
    const auto* button = o.get_component<platform::Button>();
    const auto* stick = o.get_component<platform::OnScreenControl>();
    if (button && (!button->interactable || !button->enabled())) within.disabled = true;
    // A disabled control is drawn faded, labels and all; a held one darker.
    const glm::vec4 tint = within.disabled ? kDisabledTint : glm::vec4(1);
    bool held = false;
    glm::vec2 knob(0.0f);
    if (stick && stick->enabled()) {
        for (const std::string& axis : stick->axes)
            if (engine.input().axis(axis) != 0.0f) held = true;
        if (stick->axes.size() >= 2)
            knob = glm::vec2(engine.input().axis(stick->axes[0]), engine.input().axis(stick->axes[1]));
    }
    const bool control = (button && button->enabled()) || (stick && stick->enabled());
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const platform::Image*>(c.get())) {
            const int index = static_cast<int>(out.ui_count);
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = image->color * tint;
            if (held) item.colour *= glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
            if (image->sprite) {
                item.texture = image->sprite->texture;
                item.uv = sprite_uv(*image->sprite);
            }
            item.fill = image->fill_amount();
            item.corner_radius = image->corner_radius;
            item.ring = image->ring;
            item.control = within.control;
            item.disabled = within.disabled;
            if (control && image->raycast_target) {
                item.takes_taps = true;
                item.held = held;
                within.control = index;
            }
            if (stick && stick->axes.size() >= 2) {
                UiItem& k = next_ui(out);
                k.kind = UiItem::Kind::Stick;
                k.rect = r;
                k.knob = knob;
                k.held = held;
                k.control = within.control;
            }
        } else if (auto* raw = dynamic_cast<const platform::RawImage*>(c.get())) {
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = raw->color * tint;
            item.texture = raw->texture;
            item.control = within.control;
            item.disabled = within.disabled;
        } else if (auto* text = dynamic_cast<const platform::Text*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Text;
            item.rect = r;
            item.colour = text->color * tint;
            item.text = text->text;
            item.font_size = text->font_size;
            item.face = static_cast<int>(text->face);
            item.control = within.control;
            item.disabled = within.disabled;
        } else if (auto* slider = dynamic_cast<const platform::Slider*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Slider;
            item.rect = r;
            const float span = slider->max_value - slider->min_value;
            item.fill = span > 0 ? (slider->value() - slider->min_value) / span : 1.0f;
        } else if (dynamic_cast<const platform::Minimap*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Minimap;
            item.rect = r;
        }
    }
    for (const auto& child : o.children()) add_ui(engine, *child, r, within, out);
}

// The canvases not inside another canvas, shown and enabled, in hierarchy order.
void find_canvases(const GameObject& o, std::vector<std::pair<int, const GameObject*>>& out) {
    if (!o.active_in_hierarchy()) return;
    if (auto* c = o.get_component<platform::Canvas>()) {
        if (c->enabled()) out.push_back({c->sorting_order, &o});
        return;
    }
    for (const auto& child : o.children()) find_canvases(*child, out);
}

void add_screens(const platform::Engine& engine, Frame& out) {
    static thread_local std::vector<std::pair<int, const GameObject*>> canvases;
    canvases.clear();
    const platform::Scene* scenes[] = {engine.active_scene(), &engine.persistent_scene()};
    for (const platform::Scene* scene : scenes)
        if (scene)
            for (const auto& root : scene->roots()) find_canvases(*root, canvases);
    // Lower sorting orders first; of two with the same order the later one draws on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, canvas] : canvases)
        add_ui(engine, *canvas, platform::ScreenRect{{0, 0}, platform::kReferenceScreen}, {}, out);
}

}  // namespace

char32_t marker_icon(const std::string& label) {
    namespace icon = platform::icon;
    if (label == "car") return icon::kCar;
    if (label == "victim") return icon::kPerson;
    if (label == "finish") return icon::kFlag;
    if (label == "Robot" || label == "robot") return icon::kNavigation;
    if (label.empty()) return 0;
    return icon::kPlace;  // a zone or a door: where to go
}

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
    out.ui_count = 0;
    add_screens(engine, out);
}

}  // namespace rr::render
