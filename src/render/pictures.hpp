#pragma once
// Frames drawn into pictures: in whatever context is current (the window's), or in a
// context of their own without any display.

#include "render/frame.hpp"
#include "render/gl_renderer.hpp"
#include "render/headless_context.hpp"
#include "render/offscreen.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr::render {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// Draws `frame` at `width` x `height` into `target` with `renderer` (both of the current
// context) and reads it back.
bool draw_picture(GlRenderer& renderer, OffscreenTarget& target, const Frame& frame, int width,
                  int height, Picture& out, std::string& error);

// Pictures without a display. The context is made on first use, on the calling thread,
// and every later call must come from that thread.
class HeadlessPictures {
  public:
    bool take(const Frame& frame, int width, int height, Picture& out, std::string& error);
    // The driver drawing them, once a picture was taken.
    std::string renderer_name() const;

  private:
    bool open(std::string& error);
    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<OffscreenTarget> target_;
    std::string failure_;  // why the context could not be made; not retried
};

}  // namespace rr::render
