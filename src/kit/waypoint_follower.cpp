#include "kit/waypoint_follower.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace rr::platform {

namespace {

// Whether the object's world and local space are one: no parent, or a root parent at the
// origin, unturned and unscaled (the town traffic's). Then the world place and heading are
// read and set as they are, without the sums through the parent.
bool world_is_local(const GameObject& o) {
    const GameObject* p = o.parent();
    if (!p) return true;
    if (p->parent()) return false;
    const Transform& t = p->transform();
    return t.local_position() == glm::vec3(0.0f) &&
           t.local_rotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
           t.local_scale() == glm::vec3(1.0f);
}

}  // namespace

void WaypointFollower::update() {
    if (path.empty() || !(speed > 0.0f) || !std::isfinite(speed)) return;
    Transform& tr = transform();
    const bool local = world_is_local(game_object());
    float budget = speed * static_cast<float>(engine().delta_time());
    glm::vec3 pos = local ? tr.local_position() : tr.position();
    // Several points may be passed in one long frame; a full lap at most.
    for (std::size_t guard = 0; budget > 0.0f && guard <= path.size(); ++guard) {
        if (next_ >= path.size()) {
            if (!loop) break;
            next_ = 0;
        }
        glm::vec3 to = path[next_] - pos;
        float left = glm::length(to);
        if (face_direction && left > 1e-4f) {
            glm::vec3 flat(to.x, 0.0f, to.z);
            if (glm::length(flat) > 1e-4f) {
                const glm::quat facing = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0));
                if (local)
                    tr.set_local_rotation(facing);
                else
                    tr.set_rotation(facing);
            }
        }
        if (left <= budget) {
            pos = path[next_];
            budget -= left;
            ++next_;
        } else {
            pos += to / left * budget;
            budget = 0.0f;
        }
    }
    if (local)
        tr.set_local_position(pos);
    else
        tr.set_position(pos);
}

}  // namespace rr::platform
