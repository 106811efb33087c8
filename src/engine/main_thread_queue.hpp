#pragma once
// Work handed to the game thread from other threads; drained once per frame.

#include <functional>
#include <mutex>
#include <vector>

namespace rr::platform {

class MainThreadQueue {
  public:
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
    }
    // Runs everything posted so far, on the calling (game) thread. Work posted while
    // draining runs on the next drain.
    template <class Guard>
    void drain(Guard&& guard) {
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& fn : running_) guard(fn);
        running_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace rr::platform
