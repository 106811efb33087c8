#pragma once
// The camera component: where the world is seen from.

#include "engine/component.hpp"

namespace rr::platform {

// A view of the world from its object's transform. The enabled camera on an active
// object with the highest depth shows the screen (the first in scene order on a tie).
class Camera : public Component {
  public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    int depth = 0;
};

}  // namespace rr::platform
