#include "render/frame.hpp"

#include "engine/engine.hpp"
#include "engine/camera.hpp"
#include "kit/minimap.hpp"
#include "kit/model_view.hpp"
#include "kit/prize_wheel.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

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

// The shown meshes of `o` and of everything under it.
void add_meshes(const GameObject& o, std::vector<WorldItem>& out) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components())
        if (auto* r = dynamic_cast<const platform::MeshRenderer*>(c.get()))
            if (c->alive() && r->enabled()) add_item(o, r, out);
    for (const auto& child : o.children()) add_meshes(*child, out);
}

void add_model_view(const platform::ModelView& view, const platform::ScreenRect& r, Frame& out) {
    const GameObject* subject = view.subject.get();
    if (!subject || !subject->active_in_hierarchy()) return;
    UiItem& item = next_ui(out);
    item.kind = UiItem::Kind::Model;
    item.rect = r;
    item.model_first = out.model_items.size();
    add_meshes(*subject, out.model_items);
    item.model_count = out.model_items.size() - item.model_first;
    const glm::vec3 target = subject->transform().position() + view.look_at;
    const float pitch = glm::radians(view.pitch);
    CameraView& camera = item.model_camera;
    camera.position = target + view.distance * glm::vec3(0, std::sin(pitch), -std::cos(pitch));
    camera.rotation =
        glm::quatLookAtLH(glm::normalize(target - camera.position), glm::vec3(0, 1, 0));
    camera.field_of_view = view.field_of_view;
    camera.near_clip = 0.1f;
    camera.far_clip = std::max(50.0f, view.distance * 4.0f);
}

float direction_of(glm::vec2 d) {
    return glm::degrees(std::atan2(d.y, d.x));
}

// The next label of `d`, reusing the storage a label had there in an earlier frame.
WheelLabel& next_label(WheelDraw& d, std::size_t& used) {
    if (used == d.labels.size()) d.labels.emplace_back();
    WheelLabel& l = d.labels[used++];
    std::string text = std::move(l.text);
    l = WheelLabel{};
    l.text = std::move(text);
    l.text.clear();
    return l;
}

// The labels of one thing on a sector, turned so that their up points away from the
// centre: its picture where the thing is, its first text (the amount) just inside it, its
// other texts outside it towards the rim, where a sector is wider.
void add_wheel_labels(const GameObject& o, const platform::WheelFace& face, glm::vec2 at,
                      float span, WheelDraw& d, std::size_t& used) {
    const glm::vec2 out_dir = glm::length(at - d.centre) > 0
                                  ? glm::normalize(at - d.centre)
                                  : glm::vec2(0, 1);
    const float angle = direction_of(out_dir) - 90.0f;
    const float unit = face.pixels_per_unit;
    const float icon = 0.26f * face.radius * unit;
    const float width = 0.45f * face.radius * unit;
    float inner = 0.0f, outer = 0.0f;  // how far the labels reach in and out of `at`
    bool has_picture = false;
    auto add = [&](const platform::Graphic& g, float height, bool outwards) {
        WheelLabel& label = next_label(d, used);
        const float from = outwards ? outer : -inner;
        label.centre = at + out_dir * (outwards ? from + height * 0.5f : from - height * 0.5f);
        (outwards ? outer : inner) += height;
        label.angle = angle;
        // No wider than the sector where it lies.
        const float across = 2.0f * glm::length(label.centre - d.centre) *
                             std::tan(glm::radians(span) * 0.5f) * 0.92f;
        label.size = {std::min(width, across), height};
        label.colour = g.color;
        return &label;
    };
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const platform::Image*>(c.get()); image && image->sprite) {
            inner = outer = icon * 0.5f;
            WheelLabel* l = add(*image, 0.0f, true);
            l->centre = at;
            l->size = {icon, icon};
            l->texture = image->sprite->texture;
            l->uv = sprite_uv(*image->sprite);
            has_picture = true;
        }
    }
    int texts = 0;
    auto add_text = [&](const platform::Text& t) {
        // Without a picture they all stack inwards.
        WheelLabel* l = add(t, static_cast<float>(t.font_size) * 1.15f, has_picture && texts > 0);
        l->text.assign(t.text);
        l->font_size = t.font_size;
        ++texts;
    };
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const platform::Text*>(c.get()); t && c->alive() && c->enabled())
            add_text(*t);
    for (const auto& child : o.children()) {
        if (!child->active_in_hierarchy()) continue;
        if (auto* t = child->get_component<platform::Text>(); t && t->enabled()) add_text(*t);
    }
}

// Like the rest of the frame, the face keeps the storage of its sectors and labels from
// one frame to the next.
void add_wheel(const platform::WheelFace* face, WheelDraw& d) {
    std::size_t sectors = 0, labels = 0;
    d.pointers.clear();
    d.shown = face != nullptr;
    if (!face) {
        d.sectors.clear();
        d.labels.clear();
        return;
    }
    const GameObject& o = face->game_object();
    const glm::vec3 origin = o.transform().position();
    const float unit = face->pixels_per_unit;
    auto on_screen = [&](glm::vec3 world) {
        return face->centre + glm::vec2(world.x - origin.x, world.y - origin.y) * unit;
    };
    d.centre = face->centre;
    d.radius = face->radius * unit;
    d.angle = face->angle();
    d.rim_colour = face->rim_colour;
    d.pointer_colour = face->pointer_colour;
    for (const platform::WheelFace::Pointer& p : face->pointers) {
        const GameObject* tip = p.tip.get();
        const GameObject* with = p.shown_with.get();
        if (!tip || !with || !with->active_in_hierarchy()) continue;
        d.pointers.push_back(direction_of(on_screen(tip->transform().position()) - d.centre));
    }
    for (const auto& child : o.children()) {
        if (!child->active_in_hierarchy()) continue;
        auto* shape = child->get_component<platform::PolygonCollider2D>();
        if (!shape) continue;
        if (sectors == d.sectors.size()) d.sectors.emplace_back();
        WheelDraw::Sector& sector = d.sectors[sectors++];
        sector.outline.clear();
        sector.lit = false;
        const glm::mat4 m = child->transform().local_to_world();
        for (glm::vec2 p : shape->points)
            sector.outline.push_back(on_screen(glm::vec3(m * glm::vec4(
                glm::vec3(p, 0.0f) + shape->center, 1.0f))));
        const auto& colours = face->sector_colours;
        sector.colour = colours.empty() ? glm::vec4(1) : colours[(sectors - 1) % colours.size()];
        sector.labels_begin = labels;
        float span = 30.0f;
        if (sector.outline.size() >= 3) {
            const glm::vec2 a = sector.outline[1] - d.centre, b = sector.outline.back() - d.centre;
            span = std::abs(glm::degrees(std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b))));
        }
        for (const auto& art : child->children())
            if (art->active_in_hierarchy())
                add_wheel_labels(*art, *face, on_screen(art->transform().position()), span, d,
                                 labels);
        sector.labels_end = labels;
    }
    for (const auto& caption : face->captions) {
        const platform::Text* t = caption.get();
        if (!t || !t->enabled() || !t->game_object().active_in_hierarchy()) continue;
        WheelLabel& label = next_label(d, labels);
        label.centre = face->caption_at;
        label.size = face->caption_size;
        label.colour = t->color;
        label.text.assign(t->text);
        label.font_size = t->font_size;
    }
    d.sectors.resize(sectors);
    d.labels.resize(labels, WheelLabel{});
    if (face->resting_after_turn())
        for (float p : d.pointers)
            if (int k = d.sector_at(p); k >= 0) d.sectors[static_cast<std::size_t>(k)].lit = true;
}

// One object of a canvas and what it draws, then its children over it.
void add_ui(const GameObject& o, const platform::ScreenRect& parent, Frame& out) {
    if (!o.active_in_hierarchy()) return;
    const auto* rt = o.get_component<platform::RectTransform>();
    const platform::ScreenRect r = rt ? rt->within(parent) : parent;
    const auto* button = o.get_component<platform::Button>();
    const glm::vec4 tint =
        button && (!button->interactable || !button->enabled()) ? kDisabledTint : glm::vec4(1);
    for (const auto& c : o.components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* image = dynamic_cast<const platform::Image*>(c.get())) {
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = image->color * tint;
            if (image->sprite) {
                item.texture = image->sprite->texture;
                item.uv = sprite_uv(*image->sprite);
            }
            item.fill = image->fill_amount();
        } else if (auto* raw = dynamic_cast<const platform::RawImage*>(c.get())) {
            UiItem& item = next_ui(out);
            item.rect = r;
            item.colour = raw->color * tint;
            item.texture = raw->texture;
        } else if (auto* text = dynamic_cast<const platform::Text*>(c.get())) {
            UiItem& item = next_ui(out);
            item.kind = UiItem::Kind::Text;
            item.rect = r;
            item.colour = text->color;
            item.text = text->text;
            item.font_size = text->font_size;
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
        } else if (auto* view = dynamic_cast<const platform::ModelView*>(c.get())) {
            add_model_view(*view, r, out);
        }
    }
    for (const auto& child : o.children()) add_ui(*child, r, out);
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
        add_ui(*canvas, platform::ScreenRect{{0, 0}, platform::kReferenceScreen}, out);
}

}  // namespace

int WheelDraw::sector_at(float degrees) const {
    const float a = glm::radians(degrees);
    const glm::vec2 p = centre + 0.85f * radius * glm::vec2(std::cos(a), std::sin(a));
    for (std::size_t k = 0; k < sectors.size(); ++k) {
        const auto& pts = sectors[k].outline;
        if (pts.size() < 3) continue;
        int sign = 0;
        bool inside = true;
        for (std::size_t i = 0; i < pts.size() && inside; ++i) {
            const glm::vec2 e = pts[(i + 1) % pts.size()] - pts[i], q = p - pts[i];
            const float cross = e.x * q.y - e.y * q.x;
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            if (s == 0) continue;
            if (sign == 0) sign = s;
            inside = s == sign;
        }
        if (inside) return static_cast<int>(k);
    }
    return -1;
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
    const platform::WheelFace* wheel = nullptr;
    for_each_shown_component(engine, [&](const GameObject& o, const platform::Component& c) {
        if (auto* r = dynamic_cast<const platform::MeshRenderer*>(&c)) {
            if (r->enabled()) add_item(o, r, out.world);
        } else if (auto* m = dynamic_cast<const platform::Minimap*>(&c)) {
            if (!map) map = m;
        } else if (auto* w = dynamic_cast<const platform::WheelFace*>(&c)) {
            if (!wheel && w->enabled()) wheel = w;
        } else {
            keep_deeper(best, c);
        }
    });
    out.camera = view_of(engine, best);
    add_minimap(map, out);
    add_wheel(wheel, out.wheel);
    out.ui_count = 0;
    out.model_items.clear();
    add_screens(engine, out);
}

}  // namespace rr::render
