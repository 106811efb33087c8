#pragma once
// Screenshots without a window: each frame is drawn into an offscreen EGL context on
// the game thread when a picture is asked for, at the host's --size.

#include "app/screen_capture.hpp"
#include "render/frame.hpp"
#include "render/pictures.hpp"

namespace rr::window {

class HeadlessCapture : public app::ScreenCapture {
  public:
    HeadlessCapture(int width, int height) : width_(width), height_(height) {}
    bool save_png(const platform::Engine& engine, const std::string& path,
                  std::string& error) override;

  private:
    int width_, height_;
    render::Frame frame_;
    render::Picture picture_;
    render::HeadlessPictures pictures_;
};

}  // namespace rr::window
