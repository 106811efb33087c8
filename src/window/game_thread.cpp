#include "window/game_thread.hpp"

#include "services/device/signal_mask.hpp"

#include <exception>
#include <thread>

namespace rr::window {

int run_beside_window(app::Host& host, WindowLink& link, const std::function<void()>& window,
                      const std::function<int()>& game) {
    int code = 0;
    std::exception_ptr game_failed;
    std::thread thread([&] {
        // The window's thread takes Ctrl-C (its handler wakes the console); the game's
        // thread, and the resolver threads curl starts from it, never do.
        const platform::BlockedInterrupts ctrl_c_is_the_windows;
        try {
            code = game();
        } catch (...) {
            game_failed = std::current_exception();
        }
        link.game_over = true;
    });
    auto stop_and_join = [&] {
        if (!link.game_over) host.request_stop("the window was closed");
        link.close_window();
        if (link.console) link.console->close();
        thread.join();
    };
    try {
        window();
    } catch (...) {
        stop_and_join();
        throw;
    }
    stop_and_join();
    if (game_failed) std::rethrow_exception(game_failed);
    return code;
}

}  // namespace rr::window
