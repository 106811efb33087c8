#pragma once
// A 3D model shown on a screen: the meshes under `subject` drawn inside this UI element's
// rectangle from a camera of its own, over whatever the screen draws behind it, while the
// subject turns slowly about its upright axis, as a shop's turntable does.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <glm/vec3.hpp>

namespace rr::platform {

class ModelView : public Component {
  public:
    Ref<GameObject> subject;
    // What the camera looks at, from the subject's origin (not turned with it).
    glm::vec3 look_at{0, 1, 0};
    float distance = 4.5f;       // from `look_at`, metres
    float pitch = 12.0f;         // degrees the camera looks down
    float field_of_view = 35.0f; // vertical, degrees
    float turn_speed = 30.0f;    // degrees a second of game time

    void update() override;

    // How far the subject has turned so far, degrees.
    float turned() const { return turned_; }

  private:
    float turned_ = 0.0f;
};

}  // namespace rr::platform
