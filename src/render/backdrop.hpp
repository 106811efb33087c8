#pragma once
// What lies under a see-through layer over the whole window (the dimmed world behind the
// pause, win and fail panels), kept while none of it changes: drawn once into a framebuffer
// of its own and copied into the window's each frame after, so that only what stands over
// the layer is drawn afresh.

#include "render/frame.hpp"
#include "render/offscreen.hpp"

#include <cstddef>

namespace rr::render {

class Backdrop {
  public:
    // How the frame gets what lies under its layer.
    enum class Use {
        Draw,  // draw it: it differs from the frame before (the world moves)
        Fill,  // draw it into the kept picture, then copy that: it stood still for a frame
        Copy,  // copy the kept picture: it is as the kept one shows it
    };
    // For a frame whose screens' item `layer` lies over the whole window.
    Use look(const Frame& frame, std::size_t layer, int width, int height);
    // The kept picture is no longer what lies under a layer (none this frame, or it could
    // not be drawn or copied).
    void forget();
    // Binds the kept picture's framebuffer to draw into, at the frame's size; false when the
    // driver refuses it.
    bool bind() { return target_.bind(width_, height_); }
    GLuint framebuffer() const { return target_.framebuffer(); }

  private:
    bool same(const Frame& frame, std::size_t layer, int width, int height) const;
    void keep(const Frame& frame, std::size_t layer, int width, int height);

    Frame kept_;  // what the last frame with a layer held under it
    std::size_t layer_ = 0;
    int width_ = 0, height_ = 0;
    bool known_ = false;   // kept_ holds the last frame's
    bool filled_ = false;  // the framebuffer shows kept_
    OffscreenTarget target_;
};

}  // namespace rr::render
