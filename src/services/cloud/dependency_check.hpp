#pragma once
// The cloud services' dependency check: asks, off the game thread, whether the services
// can be used. Its completion runs on a worker thread, as the services' own would; whoever
// asks marshals what follows to the game thread.

#include "engine/log.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rr::platform {

enum class DependencyStatus {
    Available,
    Unavailable,     // the services are not installed on this device
    Disabled,        // installed but switched off
    UpdateRequired,  // installed but too old
};

// "Available", "Unavailable", ...: the status as log lines name it.
std::string_view dependency_status_name(DependencyStatus status);

class DependencyCheck {
  public:
    // `log` (optional) hears of completions that failed; it must outlive the check.
    explicit DependencyCheck(DependencyStatus status = DependencyStatus::Available,
                             Log* log = nullptr)
        : status_(status), log_(log) {}
    ~DependencyCheck();  // waits for the checks still running
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;

    // Starts a check; `done` receives the status on a worker thread. It may touch only
    // what is safe from another thread (the main-thread queue, thread-safe services).
    void check_async(std::function<void(DependencyStatus)> done);

    // Waits for the checks started so far and logs the completions that threw; returns
    // whether any had been started. Called once a frame on the game thread.
    bool settle();
    // The checks whose completion has not begun never answer, and are not waited for: the
    // game is ending.
    void drop_waiting();
    // While `held` says so, a check started gets no thread yet: the next settle() starts it
    // (see WorkInHand), and drop_waiting() lets it go without one.
    void hold_while(std::function<bool()> held) { held_ = std::move(held); }

    DependencyStatus status() const { return status_; }
    void set_status(DependencyStatus status) { status_ = status; }

  private:
    DependencyStatus status_;
    Log* log_;
    enum : int { kWaiting, kAnswering, kDropped };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<int>> state;
    };
    struct HeldCheck {
        std::function<void(DependencyStatus)> done;
        DependencyStatus status;
    };
    void start(std::function<void(DependencyStatus)> done, DependencyStatus status);  // locked

    std::function<bool()> held_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
    std::vector<HeldCheck> held_checks_;
    std::vector<std::string> failures_;  // what escaped completions, for settle() to log
};

}  // namespace rr::platform
