#pragma once
// What the window (main thread) and the game thread share: the frames going one way,
// the player's input and the picture requests going the other. Every member is safe to
// use from both threads.

#include "render/frame.hpp"
#include "render/pictures.hpp"
#include "window/console_lines.hpp"
#include "window/frame_mailbox.hpp"
#include "window/key_map.hpp"

#include <glm/vec2.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rr::window {

// Something the player did in the window, for the game thread to apply between frames.
struct InputEvent {
    enum class Kind { Axes, OpenConsole, PointerDown, PointerMove, PointerUp };
    Kind kind = Kind::Axes;
    std::array<AxisValue, 6> axes{};
    glm::vec2 point{0.0f};  // pointer events: on the reference screen
};

// A picture of one frame, drawn by the window at its size.
struct PictureRequest {
    render::Frame frame;
    std::promise<std::pair<render::Picture, std::string>> result;  // the picture, or why not
};

class WindowLink {
  public:
    FrameMailbox frames;

    // Dropped unless the game takes the player's input (a script does not).
    void post(InputEvent e) {
        if (!takes_input) return;
        std::lock_guard lock(mutex_);
        input_.push_back(std::move(e));
    }
    std::vector<InputEvent> drain_input() {
        std::lock_guard lock(mutex_);
        std::vector<InputEvent> out(input_.begin(), input_.end());
        input_.clear();
        return out;
    }

    // Game thread: asks the window for a picture; a request it can no longer serve is
    // answered at once with an empty picture.
    std::future<std::pair<render::Picture, std::string>> request_picture(const render::Frame& f) {
        auto r = std::make_shared<PictureRequest>();
        r->frame = f;
        auto future = r->result.get_future();
        std::lock_guard lock(mutex_);
        if (window_closed)
            r->result.set_value({{}, "the window is closed"});
        else
            pictures_.push_back(std::move(r));
        return future;
    }
    std::vector<std::shared_ptr<PictureRequest>> drain_pictures() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<PictureRequest>> out(pictures_.begin(), pictures_.end());
        pictures_.clear();
        return out;
    }
    // Window: it is gone; what is still asked of it gets an answer.
    void close_window() {
        std::lock_guard lock(mutex_);
        window_closed = true;
        for (auto& r : pictures_) r->result.set_value({{}, "the window is closed"});
        pictures_.clear();
    }
    bool closed() const {
        std::lock_guard lock(mutex_);
        return window_closed;
    }

    // The console in the terminal; the window closes it from its side.
    std::shared_ptr<ConsoleLines> console;
    std::atomic<bool> console_open{false};
    std::atomic<bool> game_over{false};  // the game thread has finished
    std::atomic<bool> takes_input{true};

  private:
    mutable std::mutex mutex_;
    std::deque<InputEvent> input_;
    std::deque<std::shared_ptr<PictureRequest>> pictures_;
    bool window_closed = false;
};

}  // namespace rr::window
