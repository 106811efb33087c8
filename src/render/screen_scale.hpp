#pragma once
// The reference screen (1280 x 720, y up) stretched over a window or picture of any size
// (y down, pixels), both ways: the screens are drawn through it and the mouse goes back
// through it to the one hit test.

#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>

namespace rr::render {

struct PixelRect {
    glm::vec2 min, max;  // top-left and bottom-right corners, y down
};

class ScreenScale {
  public:
    ScreenScale(float width, float height)
        : size_(width, height), scale_(glm::vec2(width, height) / platform::kReferenceScreen) {}

    PixelRect to_pixels(const platform::ScreenRect& r) const {
        return {{r.min.x * scale_.x, (platform::kReferenceScreen.y - r.max().y) * scale_.y},
                {r.max().x * scale_.x, (platform::kReferenceScreen.y - r.min.y) * scale_.y}};
    }
    // A point of the window (pixels from its top-left corner) on the reference screen.
    glm::vec2 to_reference(glm::vec2 pixel) const {
        return {pixel.x / scale_.x, platform::kReferenceScreen.y - pixel.y / scale_.y};
    }
    // Texts keep their shape: they scale with the smaller of the two stretches.
    float text_scale() const { return scale_.x < scale_.y ? scale_.x : scale_.y; }
    glm::vec2 size() const { return size_; }

  private:
    glm::vec2 size_, scale_;
};

}  // namespace rr::render
