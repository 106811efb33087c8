#pragma once
// Work too slow for a frame (decoding a picture, deciphering a text) done on a worker
// thread, with what it gives handed back to the game thread through the engine's
// main-thread queue.
//
// On a real clock the game thread never waits for it: a result lands in the first frame
// after it is ready. On a manual clock (the host of scripts, the tests) the host decides
// how much time a frame takes, so settle() waits for the work instead: results then land
// in the same frame on every run, however busy the machine is.
//
// With several workers, jobs run side by side but their results are still handed back in
// the order the jobs were run, so a run stays the same run.

#include "engine/main_thread_queue.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace rr::platform {

class Engine;

class BackgroundWork {
  public:
    // `workers` threads (at least one), started as work comes.
    explicit BackgroundWork(Engine& engine, int workers = 1);
    // Work not yet begun is dropped and nothing more is handed back; work under way is
    // finished first.
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work` on the worker thread, then `done` on the game thread. `work` must not
    // throw (catch inside and hand the reason to `done`); the two share only what their
    // captures share.
    void run(std::function<void()> work, std::function<void()> done);

    // Whether the engine runs on a manual clock, where settle() waits.
    bool lockstep() const;
    // On a manual clock: waits until all work run so far has been handed back and runs
    // the main-thread queue (the hand-backs, and whatever else is in it), again while what
    // it runs starts more work. Elsewhere nothing: the engine runs the queue each frame.
    void settle();
    // Work run and not yet handed back to the queue.
    std::size_t unfinished() const;

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        bool worked = false;
    };
    void work_loop();
    void hand_back_in_order();  // under mutex_

    Engine& engine_;
    MainThreadQueue& queue_;
    const std::size_t max_workers_;
    mutable std::mutex mutex_;
    std::condition_variable wake_worker_;
    std::condition_variable handed_back_;
    std::deque<std::shared_ptr<Job>> waiting_;  // not yet begun
    std::deque<std::shared_ptr<Job>> in_order_;  // run and not handed back, oldest first
    std::size_t unfinished_ = 0;
    std::size_t idle_workers_ = 0;
    bool handed_back_unsettled_ = false;  // posted since settle() last ran the queue
    bool closing_ = false;
    std::vector<std::thread> workers_;  // started as work comes
};

}  // namespace rr::platform
