#include "services/cloud/dependency_check.hpp"

#include "services/device/signal_mask.hpp"

#include <exception>

namespace rr::platform {

std::string_view dependency_status_name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Unavailable:
            return "Unavailable";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::UpdateRequired:
            return "UpdateRequired";
    }
    return "Unknown";
}

DependencyCheck::~DependencyCheck() {
    settle();
}

void DependencyCheck::check_async(std::function<void(DependencyStatus)> done) {
    if (!done) return;
#ifdef __EMSCRIPTEN__
    // The page has one thread: the check answers at once.
    try {
        done(status_);
    } catch (const std::exception& e) {
        if (log_) log_->errorf("cloud services: a dependency-check completion failed: {}", e.what());
    }
    return;
#endif
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, done = std::move(done), status = status_] {
        const platform::BlockedInterrupts ctrl_c_is_the_consoles;
        // An exception must not leave a worker thread: that would end the program.
        try {
            done(status);
        } catch (const std::exception& e) {
            std::lock_guard failed(mutex_);
            failures_.emplace_back(e.what());
        } catch (...) {
            std::lock_guard failed(mutex_);
            failures_.emplace_back("unknown exception");
        }
    });
}

bool DependencyCheck::settle() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(mutex_);
        running.swap(workers_);
    }
    if (running.empty()) return false;
    for (auto& t : running)
        if (t.joinable()) t.join();
    std::vector<std::string> failures;
    {
        std::lock_guard lock(mutex_);
        failures.swap(failures_);
    }
    if (log_)
        for (auto& what : failures)
            log_->errorf("cloud services: a dependency-check completion failed: {}", what);
    return true;
}

}  // namespace rr::platform
