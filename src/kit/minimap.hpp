#pragma once
// The minimap: a top-down view centred on one followed object, showing the markers
// that are on screen. A marker is an object carrying a MinimapMarker, usually a child
// of the thing it marks; showing or hiding that object shows or hides the marker.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace rr::platform {

class MinimapMarker : public Component {
  public:
    std::string label;
    glm::vec4 color{1, 1, 0, 1};
};

class Minimap : public Component {
  public:
    Ref<GameObject> target;  // the followed object
    float range = 150.0f;    // metres from the centre that the map shows

    // The point the map is centred on: the followed object's position as of the last
    // frame.
    glm::vec3 centre() const { return centre_; }
    // Markers shown and within range, in scene order.
    std::vector<MinimapMarker*> visible_markers() const;

    void late_update() override;

  private:
    glm::vec3 centre_{0.0f};
};

// The marker object of `obj`: its first direct child carrying a MinimapMarker, shown
// or not; nullptr when it has none.
GameObject* minimap_marker_of(const GameObject& obj);

}  // namespace rr::platform
