/*
 * Answers each check on a thread of its own and gathers the results on the thread that calls
 * settle(). check_async() either starts a worker or, while held, queues the request; settle()
 * starts the queued ones, joins the workers and logs what their completions threw. The mutex
 * guards the three lists, and an atomic state per worker decides between answering and being
 * dropped.
 */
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

// Joins the workers, which use this object. Checks still held are started and waited for as well,
// unless drop_waiting() came first.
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
        if (log_)
            log_->errorf("cloud services: a dependency-check completion failed: {}", e.what());
    }
    return;
#endif
    std::lock_guard lock(mutex_);
    // `held_` runs with the mutex locked, so it must not call back into this check. The status is
    // stored as it is now; a later set_status() does not change this answer.
    if (held_ && held_()) {
        held_checks_.push_back({std::move(done), status_});
        return;
    }
    start(std::move(done), status_);
}

void DependencyCheck::start(std::function<void(DependencyStatus)> done, DependencyStatus status) {
    // The state is shared because a dropped worker is detached and may outlive the check.
    auto state = std::make_shared<std::atomic<int>>(kWaiting);
    std::thread thread([this, done = std::move(done), status, state] {
        const platform::BlockedInterrupts ctrl_c_is_the_consoles;
        int waiting = kWaiting;
        // Dropped before it began: it touches nothing of the check's.
        if (!state->compare_exchange_strong(waiting, kAnswering)) return;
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
    workers_.push_back({std::move(thread), std::move(state)});
}

void DependencyCheck::drop_waiting() {
    std::lock_guard lock(mutex_);
    held_checks_.clear();
    std::erase_if(workers_, [](Worker& w) {
        int waiting = kWaiting;
        // Only one side can move the state on from kWaiting. If the worker was first, its
        // completion is under way and it stays listed for settle() to join.
        if (!w.state->compare_exchange_strong(waiting, kDropped)) return false;
        w.thread.detach();
        return true;
    });
}

bool DependencyCheck::settle() {
    std::vector<Worker> running;
    {
        std::lock_guard lock(mutex_);
        for (HeldCheck& c : held_checks_) start(std::move(c.done), c.status);
        held_checks_.clear();
        // The workers are taken out under the lock but joined without it: a completion that throws
        // needs the mutex to note its failure, and joining while holding it would deadlock.
        running.swap(workers_);
    }
    if (running.empty()) return false;
    for (auto& w : running)
        if (w.thread.joinable()) w.thread.join();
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
