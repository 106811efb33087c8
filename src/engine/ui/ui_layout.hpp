#pragma once
// Where UI elements sit: every object on a canvas has a rectangle on the reference screen
// (1280 x 720 pixels, x from the left edge, y up from the bottom edge), worked out from its
// parent's rectangle the conventional rect-transform way. A canvas covers the whole screen;
// an object on a canvas without a RectTransform takes its parent's rectangle.

#include "engine/component.hpp"
#include "engine/counted_setting.hpp"
#include "engine/game_object.hpp"

#include <glm/vec2.hpp>

#include <optional>

namespace rr::platform {

class GameObject;

// A setting of the screen's layout: read it as a T and assign it whole (each assignment
// counts in scene_edits(), which tells the on-screen controls to hit-test again).
template <class T>
using UiSetting = CountedSetting<T, note_scene_edit>;

inline constexpr glm::vec2 kReferenceScreen{1280.0f, 720.0f};

// Anchor points on a parent's rectangle.
namespace anchor {
inline constexpr glm::vec2 bottom_left{0.0f, 0.0f}, bottom{0.5f, 0.0f}, bottom_right{1.0f, 0.0f};
inline constexpr glm::vec2 left{0.0f, 0.5f}, centre{0.5f, 0.5f}, right{1.0f, 0.5f};
inline constexpr glm::vec2 top_left{0.0f, 1.0f}, top{0.5f, 1.0f}, top_right{1.0f, 1.0f};
}  // namespace anchor

struct ScreenRect {
    glm::vec2 min{0.0f};  // bottom-left corner
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    // Edges included, so neighbours sharing an edge both take a tap on it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The rectangle of a UI element relative to its parent's. The anchors are fractions of the
// parent's rectangle (equal anchors pin a point, apart ones stretch between two); the pivot
// is a fraction of the element's own rectangle; `anchored_position` moves the pivot from
// its anchor point and `size_delta` is what the size adds to the anchors' span.
class RectTransform : public Component {
  public:
    UiSetting<glm::vec2> anchor_min = glm::vec2(0.5f, 0.5f);
    UiSetting<glm::vec2> anchor_max = glm::vec2(0.5f, 0.5f);
    UiSetting<glm::vec2> pivot = glm::vec2(0.5f, 0.5f);
    UiSetting<glm::vec2> anchored_position = glm::vec2(0.0f, 0.0f);
    UiSetting<glm::vec2> size_delta = glm::vec2(100.0f, 100.0f);

    // A box of `size` whose centre sits `offset` away from the point `anchor` of the parent
    // ({1, 1}: its top-right corner).
    RectTransform& place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // Fills the parent, `inset` in from every edge.
    RectTransform& stretch(float inset = 0.0f);

    // This element's rectangle inside `parent`.
    ScreenRect within(const ScreenRect& parent) const;
};

// The rectangle of `o` on the reference screen; nothing when `o` is not on a canvas.
std::optional<ScreenRect> screen_rect(const GameObject& o);

// The outermost object with a Canvas among `o` and its ancestors, or nullptr.
const GameObject* canvas_root(const GameObject& o);

// Gets or adds the RectTransform of `o`.
RectTransform& rect_transform(GameObject& o);

}  // namespace rr::platform
