#include "kit/waypoint_follower.hpp"

#include "engine/engine.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace rr::platform {

void WaypointFollower::update() {
    if (path.empty() || !(speed > 0.0f) || !std::isfinite(speed)) return;
    Transform& tr = transform();
    float budget = speed * static_cast<float>(engine().delta_time());
    glm::vec3 pos = tr.position();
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
            if (glm::length(flat) > 1e-4f)
                tr.set_rotation(glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0, 1, 0)));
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
    tr.set_position(pos);
}

}  // namespace rr::platform
