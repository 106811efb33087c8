#pragma once
// The game's thread beside the window's: the game runs on a thread of its own while the
// window runs on the calling (main) thread.

#include "app/host.hpp"
#include "window/window_link.hpp"

#include <functional>

namespace rr::window {

// Runs `game` on a new thread and `window` here. However the window's part ends (the player
// closing the window, the game being over, an exception), the game is told to stop at its
// next frame and is joined before this returns `game`'s exit code or rethrows.
int run_beside_window(app::Host& host, WindowLink& link, const std::function<void()>& window,
                      const std::function<int()>& game);

}  // namespace rr::window
