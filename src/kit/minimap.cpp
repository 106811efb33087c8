/*
 * Tracks the target's position each frame and lists the enabled markers within range of it.
 */
#include "kit/minimap.hpp"

#include "engine/engine.hpp"

#include <glm/geometric.hpp>

namespace rr::platform {

void Minimap::late_update() {
    // Without a target the centre stays where it last was.
    if (auto* t = target.get()) centre_ = t->transform().position();
}

std::vector<MinimapMarker*> Minimap::visible_markers() const {
    std::vector<MinimapMarker*> out;
    for (MinimapMarker* m : engine().find_objects_of_type<MinimapMarker>()) {
        glm::vec3 d = m->transform().position() - centre_;
        // Height is ignored, so a marker far overhead still counts as near.
        d.y = 0.0f;
        if (m->enabled() && glm::length(d) <= range) out.push_back(m);
    }
    return out;
}

GameObject* minimap_marker_of(const GameObject& obj) {
    for (auto& child : obj.children())
        if (child->get_component<MinimapMarker>()) return child.get();
    return nullptr;
}

}  // namespace rr::platform
