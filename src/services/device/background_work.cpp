#include "services/device/background_work.hpp"

#include "engine/engine.hpp"
#include "services/device/signal_mask.hpp"

namespace rr::platform {

BackgroundWork::BackgroundWork(Engine& engine) : engine_(engine), queue_(engine.main_thread()) {}

BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        jobs_.clear();
    }
    wake_worker_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
#ifdef __EMSCRIPTEN__
    // The page has one thread: the work is done at once and handed back as a worker's is.
    work();
    queue_.post(std::move(done));
    {
        std::lock_guard lock(mutex_);
        handed_back_unsettled_ = true;
    }
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done)});
        ++unfinished_;
        if (!worker_.joinable()) worker_ = std::thread([this] { work_loop(); });
    }
    wake_worker_.notify_one();
}

void BackgroundWork::work_loop() {
    const BlockedInterrupts ctrl_c_is_the_consoles;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_worker_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
            if (closing_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.work();
        {
            // Under the lock, so a closing owner never sees a hand-back after it returned.
            std::lock_guard lock(mutex_);
            if (closing_) return;
            queue_.post(std::move(job.done));
            --unfinished_;
            handed_back_unsettled_ = true;
        }
        handed_back_.notify_all();
    }
}

bool BackgroundWork::lockstep() const {
    return dynamic_cast<const ManualRealClock*>(&engine_.real_clock()) != nullptr;
}

void BackgroundWork::settle() {
    if (!lockstep()) return;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            handed_back_.wait(lock, [this] { return unfinished_ == 0; });
            if (!handed_back_unsettled_) return;
            handed_back_unsettled_ = false;
        }
        // What the hand-backs run may start more work: round again until none is left.
        queue_.drain(
            [this](std::function<void()>& fn) { engine_.guarded(nullptr, "main thread", fn); });
    }
}

std::size_t BackgroundWork::unfinished() const {
    std::lock_guard lock(mutex_);
    return unfinished_;
}

}  // namespace rr::platform
