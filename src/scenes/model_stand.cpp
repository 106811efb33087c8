/*
 * Builds painted models out of named mesh shapes and puts a view of one on a screen. dress_robot
 * turns a robot look into a series of add_shape calls under the model, while model_view only
 * points at an object built elsewhere.
 */
#include "scenes/model_stand.hpp"

#include "engine/mesh_renderer.hpp"

#include <memory>
#include <string_view>

namespace rr::scenes {

using platform::GameObject;

GameObject& add_shape(GameObject& parent, std::string name, const char* mesh, glm::vec4 colour) {
    GameObject& o = widgets::child(parent, std::move(name));
    auto& r = o.add_component<platform::MeshRenderer>();
    r.mesh = mesh;
    // Each shape gets a material of its own, so repainting one leaves the others alone.
    auto paint = std::make_shared<platform::Material>();
    paint->name = mesh;
    paint->color = colour;
    r.materials = {paint};
    return o;
}

void dress_robot(GameObject& model, const RobotLookModel& look) {
    add_shape(model, "Head", "RobotHead", look.head);
    add_shape(model, "Body", "RobotBody", look.body);
    // A null entry is skipped before it can reach the string_view, which must not be built from a
    // null pointer.
    for (const char* part : look.parts) {
        if (!part) continue;
        const std::string_view p(part);
        // The lights shine in the look's glow; the rest wear its accent.
        const bool light = p == "RobotVisorBand" || p == "RobotChestLight" || p == "RobotHalo";
        add_shape(model, part, part, light ? look.glow : look.accent);
    }
}

platform::ModelView& model_view(GameObject& parent, std::string name, const widgets::Box& box,
                                GameObject& subject) {
    GameObject& o = widgets::placed(widgets::child(parent, std::move(name)), box);
    auto& view = o.add_component<platform::ModelView>();
    view.subject = subject;
    return view;
}

}  // namespace rr::scenes
