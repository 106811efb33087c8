#include "services/device/background_work.hpp"

#include "engine/engine.hpp"
#include "services/device/signal_mask.hpp"

namespace rr::platform {

BackgroundWork::BackgroundWork(Engine& engine, int workers)
    : engine_(engine),
      queue_(engine.main_thread()),
      max_workers_(static_cast<std::size_t>(workers < 1 ? 1 : workers)) {}

BackgroundWork::~BackgroundWork() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        waiting_.clear();
    }
    wake_worker_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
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
        auto job = std::make_shared<Job>(Job{std::move(work), std::move(done)});
        waiting_.push_back(job);
        in_order_.push_back(std::move(job));
        ++unfinished_;
        // Another worker while the jobs waiting outnumber the workers waiting for them.
        if (waiting_.size() > idle_workers_ && workers_.size() < max_workers_)
            workers_.emplace_back([this] { work_loop(); });
    }
    wake_worker_.notify_one();
}

void BackgroundWork::hand_back_in_order() {
    bool posted = false;
    while (!in_order_.empty() && in_order_.front()->worked) {
        queue_.post(std::move(in_order_.front()->done));
        in_order_.pop_front();
        --unfinished_;
        posted = true;
    }
    if (posted) handed_back_unsettled_ = true;
}

void BackgroundWork::work_loop() {
    const BlockedInterrupts ctrl_c_is_the_consoles;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_workers_;
            wake_worker_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
            --idle_workers_;
            if (closing_) return;
            job = std::move(waiting_.front());
            waiting_.pop_front();
        }
        job->work();
        job->work = nullptr;  // what the work captured goes with it, off the game thread
        {
            // Under the lock, so a closing owner never sees a hand-back after it returned.
            std::lock_guard lock(mutex_);
            if (closing_) return;
            job->worked = true;
            hand_back_in_order();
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
