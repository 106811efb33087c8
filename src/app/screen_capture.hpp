#pragma once
// Pictures of the screen for the `screenshot` command, taken by the front end that draws
// the game (the window, or an offscreen context without one).

#include <string>

namespace rr::platform {
class Engine;
}

namespace rr::app {

class ScreenCapture {
  public:
    virtual ~ScreenCapture() = default;
    // Writes what the screen shows now as a PNG at `path`; false, with the reason in
    // `error`, when it cannot.
    virtual bool save_png(const platform::Engine& engine, const std::string& path,
                          std::string& error) = 0;
};

}  // namespace rr::app
