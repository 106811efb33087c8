#include "services/device/background_work.hpp"

#include "engine/engine.hpp"
#include "services/device/signal_mask.hpp"

#include <algorithm>

namespace rr::platform {

WorkInHand::Part& WorkInHand::Part::operator=(Part&& other) noexcept {
    if (this != &other) {
        Part gone(std::move(*this));
        list_ = std::move(other.list_);
        id_ = other.id_;
    }
    return *this;
}

WorkInHand::Part::~Part() {
    if (!list_) return;
    auto& parts = list_->parts_;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        if (it->id != id_) continue;
        // A settle() going through the list keeps its place; the entry goes after it.
        if (list_->settling_ > 0) {
            it->settle = nullptr;
            it->drop = nullptr;
        } else
            parts.erase(it);
        break;
    }
}

WorkInHand::Part WorkInHand::add(const std::shared_ptr<WorkInHand>& list,
                                 std::function<bool()> settle, std::function<void()> drop) {
    const int id = list->next_id_++;
    list->parts_.push_back({id, std::move(settle), std::move(drop)});
    return Part(list, id);
}

void WorkInHand::drop() {
    for (const Entry& e : parts_)
        if (e.settle && e.drop) e.drop();
}

void WorkInHand::settle() {
    if (held_) return;
    ++settling_;
    for (bool again = true; again;) {
        again = false;
        // By index, and each function copied: a hand-back may list or end parts meanwhile.
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            std::function<bool()> part = parts_[i].settle;
            if (part && part()) again = true;
        }
    }
    if (--settling_ == 0) std::erase_if(parts_, [](const Entry& e) { return !e.settle; });
}

std::shared_ptr<WorkInHand> work_in_hand(Engine& engine) {
    struct Holder {
        std::shared_ptr<WorkInHand> list = std::make_shared<WorkInHand>();
    };
    return engine.services().get<Holder>([] { return std::make_unique<Holder>(); }).list;
}

BackgroundWork::BackgroundWork(Engine& engine, int workers)
    : engine_(engine),
      queue_(engine.main_thread()),
      in_hand_(work_in_hand(engine)),
      max_workers_(static_cast<std::size_t>(workers < 1 ? 1 : workers)),
      shared_(std::make_shared<Shared>(queue_)) {
    listed_ = WorkInHand::add(
        in_hand_, [this] { return settle(); }, [this] { close(); });
}

void BackgroundWork::close() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
        shared_->waiting.clear();
    }
    shared_->wake_worker.notify_all();
}

BackgroundWork::~BackgroundWork() {
    close();
    {
        std::unique_lock lock(shared_->mutex);
        shared_->handed_back.wait(lock, [this] { return shared_->busy == 0; });
    }
    // One that worked is joined, so what its jobs left with the thread (a library's
    // thread-local state) ends with it. One that never took a job leaves as soon as it
    // runs, which on a busy machine may be a while; nothing of it needs the wait.
    std::vector<bool> worked;
    {
        std::lock_guard lock(shared_->mutex);
        worked = shared_->worked;
    }
    for (std::size_t i = 0; i < workers_.size(); ++i) {
        if (!workers_[i].joinable()) continue;
        if (worked[i])
            workers_[i].join();
        else
            workers_[i].detach();
    }
}

void BackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    Shared& s = *shared_;
#ifdef __EMSCRIPTEN__
    // The page has one thread: the work is done at once and handed back as a worker's is.
    work();
    queue_.post(std::move(done));
    {
        std::lock_guard lock(s.mutex);
        s.handed_back_unsettled = true;
    }
    return;
#endif
    {
        std::lock_guard lock(s.mutex);
        if (s.closing) return;
        auto job = std::make_shared<Job>(Job{std::move(work), std::move(done)});
        s.waiting.push_back(job);
        s.in_order.push_back(std::move(job));
        ++s.unfinished;
        // While the engine's work is held, the workers wait for the settling too: work
        // dropped before then never costs a thread.
        if (!in_hand_->held()) add_workers();
    }
    s.wake_worker.notify_one();
}

void BackgroundWork::add_workers() {
    Shared& s = *shared_;
    // A worker for each job waiting or under way, up to the most there may be.
    const std::size_t wanted = std::min(max_workers_, s.waiting.size() + s.busy);
    while (workers_.size() < wanted) {
        s.worked.push_back(false);
        workers_.emplace_back(
            [shared = shared_, index = workers_.size()] { work_loop(shared, index); });
    }
}

void BackgroundWork::Shared::hand_back_in_order() {
    bool posted = false;
    while (!in_order.empty() && in_order.front()->worked) {
        queue.post(std::move(in_order.front()->done));
        in_order.pop_front();
        --unfinished;
        posted = true;
    }
    if (posted) handed_back_unsettled = true;
}

void BackgroundWork::work_loop(const std::shared_ptr<Shared>& shared, std::size_t index) {
    const BlockedInterrupts ctrl_c_is_the_consoles;
    Shared& s = *shared;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(s.mutex);
            ++s.idle_workers;
            s.wake_worker.wait(lock, [&s] { return s.closing || !s.waiting.empty(); });
            --s.idle_workers;
            if (s.closing) return;
            job = std::move(s.waiting.front());
            s.waiting.pop_front();
            ++s.busy;
            s.worked[index] = true;
        }
        job->work();
        job->work = nullptr;  // what the work captured goes with it, off the game thread
        {
            // Under the lock, so a closing owner never sees a hand-back after it returned.
            std::lock_guard lock(s.mutex);
            --s.busy;
            if (!s.closing) {
                job->worked = true;
                s.hand_back_in_order();
            }
        }
        s.handed_back.notify_all();
    }
}

bool BackgroundWork::lockstep() const {
    return dynamic_cast<const ManualRealClock*>(&engine_.real_clock()) != nullptr;
}

bool BackgroundWork::settle() {
    if (!lockstep() || in_hand_->held()) return false;
    Shared& s = *shared_;
    for (bool ran = false;; ran = true) {
        {
            std::unique_lock lock(s.mutex);
            add_workers();  // for what came while the work was held
            if (!s.waiting.empty()) s.wake_worker.notify_all();
            s.handed_back.wait(lock, [&s] { return s.unfinished == 0 || s.closing; });
            if (!s.handed_back_unsettled) return ran;
            s.handed_back_unsettled = false;
        }
        // What the hand-backs run may start more work: round again until none is left.
        queue_.drain(
            [this](std::function<void()>& fn) { engine_.guarded(nullptr, "main thread", fn); });
    }
}

std::size_t BackgroundWork::unfinished() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->unfinished;
}

}  // namespace rr::platform
