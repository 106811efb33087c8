#pragma once
// Moves its object along a path of world points at a steady speed while enabled.
// Scenes place it disabled and enable it to set the object moving.

#include "engine/component.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace rr::platform {

class WaypointFollower : public Component {
  public:
    std::vector<glm::vec3> path;  // world points, visited in order
    float speed = 5.0f;           // metres per second of game time
    bool loop = false;            // back to the first point after the last
    bool face_direction = true;   // turn the object towards where it goes

    // The point being headed for; path.size() once the end has been reached.
    std::size_t next_point() const { return next_; }
    bool finished() const { return !loop && next_ >= path.size(); }

    void update() override;

  private:
    std::size_t next_ = 0;
};

}  // namespace rr::platform
