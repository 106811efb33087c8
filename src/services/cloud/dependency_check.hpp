#pragma once
// The cloud services' dependency check: asks, off the game thread, whether the services
// can be used. Its completion runs on a worker thread, as the services' own would; whoever
// asks marshals what follows to the game thread.

#include "engine/log.hpp"

#include <functional>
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

    DependencyStatus status() const { return status_; }
    void set_status(DependencyStatus status) { status_ = status; }

  private:
    DependencyStatus status_;
    Log* log_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> failures_;  // what escaped completions, for settle() to log
};

}  // namespace rr::platform
