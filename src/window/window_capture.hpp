#pragma once
// Screenshots of the window: the game thread copies the frame, the window draws it at
// its own size into a framebuffer beside the screen, and the game thread writes the PNG.
// Once the window is gone, pictures are drawn offscreen instead.

#include "app/screen_capture.hpp"
#include "render/frame.hpp"
#include "window/headless_capture.hpp"
#include "window/window_link.hpp"

namespace rr::window {

class WindowCapture : public app::ScreenCapture {
  public:
    WindowCapture(WindowLink& link, int fallback_width, int fallback_height)
        : link_(link), fallback_(fallback_width, fallback_height) {}
    bool save_png(const platform::Engine& engine, const std::string& path,
                  std::string& error) override;

  private:
    WindowLink& link_;
    render::Frame frame_;
    HeadlessCapture fallback_;
};

}  // namespace rr::window
