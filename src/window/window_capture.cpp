#include "window/window_capture.hpp"

#include "render/png.hpp"

#include <chrono>

namespace rr::window {

bool WindowCapture::save_png(const platform::Engine& engine, const std::string& path,
                             std::string& error) {
    if (link_.closed()) return fallback_.save_png(engine, path, error);
    render::capture_frame(engine, frame_);
    auto answer = link_.request_picture(frame_);
    // The window serves requests between two of its frames; a window that does not answer
    // in this time is stuck.
    if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        error = "the window did not draw the picture";
        return false;
    }
    auto [picture, why] = answer.get();
    if (picture.rgba.empty()) {
        if (link_.closed()) return fallback_.save_png(engine, path, error);
        error = why;
        return false;
    }
    return render::write_png(path, picture.width, picture.height, picture.rgba, error);
}

}  // namespace rr::window
