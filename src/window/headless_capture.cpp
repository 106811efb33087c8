/*
 * Takes a screenshot by capturing the engine's frame, drawing it offscreen and writing the PNG; if
 * the drawing fails, no file is written.
 */
#include "window/headless_capture.hpp"

#include "render/png.hpp"

namespace rr::window {

bool HeadlessCapture::save_png(const platform::Engine& engine, const std::string& path,
                               std::string& error) {
    render::capture_frame(engine, frame_);
    if (!pictures_.take(frame_, width_, height_, picture_, error)) return false;
    return render::write_png(path, picture_.width, picture_.height, picture_.rgba, error);
}

}  // namespace rr::window
