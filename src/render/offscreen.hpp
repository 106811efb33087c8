#pragma once
// A framebuffer of its own to draw pictures into, read back as RGBA rows top first.
// Needs a current context.

#include "render/gl.hpp"

#include <cstdint>
#include <vector>

namespace rr::render {

class OffscreenTarget {
  public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds the target at this size (made or remade as needed); false when the driver
    // refuses it.
    bool bind(int width, int height);
    // The pixels drawn, top row first; the default framebuffer is bound again.
    std::vector<std::uint8_t> read_rgba();
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return framebuffer_; }
    // Lets the framebuffer go; the next bind makes it again.
    void release();

  private:
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace rr::render
