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

// The engine's work in hand as a whole: every part that settles in lock-step (each
// BackgroundWork, the cloud services' dependency checks) is listed here in the order it
// was made, which is the order the frame's pollers settle them in. A host may hold the
// settling for a frame it does not want to wait for, and settle everything later, before
// anything looks at what the work gives.
class WorkInHand {
  public:
    // A listed part, taken off the list when it ends.
    class Part {
      public:
        Part() = default;
        Part(std::shared_ptr<WorkInHand> list, int id) : list_(std::move(list)), id_(id) {}
        Part(Part&& other) noexcept : list_(std::move(other.list_)), id_(other.id_) {}
        Part& operator=(Part&& other) noexcept;
        ~Part();

      private:
        std::shared_ptr<WorkInHand> list_;
        int id_ = 0;
    };

    // `settle` waits for the part's work, runs what it handed back and says whether there
    // was anything; `drop` lets go of the work not yet begun, which then never lands. Game
    // thread only, as is everything here.
    static Part add(const std::shared_ptr<WorkInHand>& list, std::function<bool()> settle,
                    std::function<void()> drop);

    // While held, a frame's settling waits for nothing: what the workers hand back lands at
    // a frame's turn of the main-thread queue, or with settle().
    void hold(bool on) { held_ = on; }
    bool held() const { return held_; }
    // Settles every part in the order they came, and round again while one of them had
    // something, since a hand-back may start work elsewhere. Nothing while held.
    void settle();
    // The game ends: every part drops the work it has not begun, so the end waits only for
    // work under way.
    void drop();

  private:
    struct Entry {
        int id;
        std::function<bool()> settle;  // empty once the part has ended
        std::function<void()> drop;
    };
    std::vector<Entry> parts_;
    int next_id_ = 1;
    int settling_ = 0;  // nested settle() calls running
    bool held_ = false;
};

// The engine's list, made on first use.
std::shared_ptr<WorkInHand> work_in_hand(Engine& engine);

class BackgroundWork {
  public:
    // `workers` threads (at least one), started as work comes.
    explicit BackgroundWork(Engine& engine, int workers = 1);
    // Work not yet begun is dropped and nothing more is handed back; work under way is
    // finished first. A worker that never took a job is not waited for.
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
    // it runs starts more work; true when it ran something. Elsewhere, and while the
    // engine's WorkInHand is held, nothing: the engine runs the queue each frame.
    bool settle();
    // Work run and not yet handed back to the queue.
    std::size_t unfinished() const;

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        bool worked = false;
    };
    // What the workers share with the owner. An idle worker may outlive its owner (see the
    // destructor), so it holds this and nothing of the owner's.
    struct Shared {
        explicit Shared(MainThreadQueue& q) : queue(q) {}
        MainThreadQueue& queue;  // used only while not closing
        std::mutex mutex;
        std::condition_variable wake_worker;
        std::condition_variable handed_back;
        std::deque<std::shared_ptr<Job>> waiting;   // not yet begun
        std::deque<std::shared_ptr<Job>> in_order;  // run and not handed back, oldest first
        std::size_t unfinished = 0;
        std::size_t idle_workers = 0;
        std::size_t busy = 0;                // jobs under way
        std::vector<bool> worked;            // by worker: it has taken a job
        bool handed_back_unsettled = false;  // posted since settle() last ran the queue
        bool closing = false;
        void hand_back_in_order();  // under mutex
    };
    static void work_loop(const std::shared_ptr<Shared>& shared, std::size_t index);
    // Drops the work not yet begun, and hands nothing more back.
    void close();
    void add_workers();  // under the shared mutex

    Engine& engine_;
    MainThreadQueue& queue_;
    std::shared_ptr<WorkInHand> in_hand_;
    WorkInHand::Part listed_;
    const std::size_t max_workers_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::thread> workers_;  // started as work comes
};

}  // namespace rr::platform
