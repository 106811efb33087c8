#pragma once
// Hands frames from the game thread to the drawing thread without either waiting on the
// other beyond a swap of three buffers: the game fills one, the newest finished one
// waits in the middle, and the drawing thread reads the third.

#include "render/frame.hpp"

#include <mutex>

namespace rr::window {

class FrameMailbox {
  public:
    // Game thread: the frame to fill, then publish() it.
    render::Frame& back() { return buffers_[back_]; }
    void publish() {
        std::lock_guard lock(mutex_);
        std::swap(back_, middle_);
        fresh_ = true;
    }
    // Drawing thread: the newest published frame (the same one again when nothing new
    // came).
    const render::Frame& take() {
        std::lock_guard lock(mutex_);
        if (fresh_) {
            std::swap(front_, middle_);
            fresh_ = false;
        }
        return buffers_[front_];
    }

  private:
    render::Frame buffers_[3];
    int back_ = 0, middle_ = 1, front_ = 2;
    bool fresh_ = false;
    std::mutex mutex_;
};

}  // namespace rr::window
