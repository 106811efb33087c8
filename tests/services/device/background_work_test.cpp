// The worker that takes slow work off the game thread, and the hand-back of its results.

#include "services/device/background_work.hpp"

#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <semaphore>
#include <thread>
#include <vector>

namespace rr::platform {
namespace {

using rr::testing::TestEngine;
using Clock = std::chrono::steady_clock;

// Work that holds the worker until the test lets it go.
struct Gate {
    std::binary_semaphore open{0};
    std::atomic<bool> entered{false};
    std::thread::id worker;
    void pass() {
        worker = std::this_thread::get_id();
        entered = true;
        open.acquire();
    }
};

TEST(BackgroundWork, OnARealClockTheGameThreadNeverWaitsAndTheResultLandsInAFrame) {
    TestEngine t;
    t->set_real_clock(std::make_unique<SteadyRealClock>());
    BackgroundWork work(t.engine());
    EXPECT_FALSE(work.lockstep());

    Gate gate;
    std::thread::id done_on;
    int done = 0;
    work.run([&] { gate.pass(); }, [&] { done_on = std::this_thread::get_id(), ++done; });
    while (!gate.entered) std::this_thread::yield();
    // Frames go on while the work is held, and settle() does not wait for it either.
    t.frames(20);
    work.settle();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(work.unfinished(), 1u);

    gate.open.release();
    const auto start = Clock::now();
    while (done == 0 && Clock::now() - start < std::chrono::seconds(10)) t.frame();
    EXPECT_EQ(done, 1);
    EXPECT_NE(gate.worker, std::this_thread::get_id());
    EXPECT_EQ(done_on, std::this_thread::get_id()) << "handed back through the frame's queue";
    t.frames(3);
    EXPECT_EQ(done, 1);
}

TEST(BackgroundWork, SeveralWorkersRunSideBySideAndHandBackInTheOrderOfTheRuns) {
    TestEngine t;
    BackgroundWork work(t.engine(), 2);
    Gate first;
    std::atomic<bool> second_worked{false};
    std::vector<int> order;
    work.run([&] { first.pass(); }, [&] { order.push_back(1); });
    work.run([&] { second_worked = true; }, [&] { order.push_back(2); });
    const auto start = Clock::now();
    while (!second_worked && Clock::now() - start < std::chrono::seconds(10))
        std::this_thread::yield();
    ASSERT_TRUE(second_worked) << "the second job waited for the first";
    // Its result waits for the first one's, held on the other worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(work.unfinished(), 2u);
    first.open.release();
    work.settle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(work.unfinished(), 0u);
}

TEST(BackgroundWork, OnAManualClockSettleRunsEveryHandBackAndWhatTheyStart) {
    TestEngine t;
    BackgroundWork work(t.engine());
    EXPECT_TRUE(work.lockstep());

    std::vector<std::string> order;
    std::thread::id ran_on;
    work.run([&] { ran_on = std::this_thread::get_id(); },
             [&] {
                 order.push_back("first");
                 // A hand-back may start more work; the same settle waits for it too.
                 work.run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                          [&] { order.push_back("second"); });
             });
    work.run([] {}, [] { throw std::runtime_error("picture gone"); });
    work.settle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(ran_on, std::this_thread::get_id());
    EXPECT_EQ(work.unfinished(), 0u);
    EXPECT_TRUE(t.logged_error("main thread: picture gone")) << "logged, and the rest ran";
}

TEST(BackgroundWork, EndingDropsWhatHasNotBegunAndHandsNothingBack) {
    TestEngine t;
    int done = 0;
    std::atomic<int> begun{0};
    Gate gate;
    std::thread opener;
    {
        BackgroundWork work(t.engine());
        work.run([&] { ++begun, gate.pass(); }, [&] { ++done; });
        for (int i = 0; i < 5; ++i) work.run([&] { ++begun; }, [&] { ++done; });
        while (!gate.entered) std::this_thread::yield();
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open.release();
        });
    }  // waits for the held work, drops the rest
    opener.join();
    EXPECT_EQ(begun, 1);
    t.frames(2);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t->main_thread().empty());
}

// The engine's work as a whole: held, no frame waits; settled, every part lands in the
// order the parts were made, with the work one hand-back starts in another part.
TEST(WorkInHand, WhileHeldNothingWaitsAndSettlingLandsEveryPartInOrder) {
    TestEngine t;
    BackgroundWork first(t.engine());
    BackgroundWork second(t.engine());
    auto in_hand = work_in_hand(t.engine());
    std::vector<std::string> order;
    Gate gate;
    in_hand->hold(true);
    first.run([&] { gate.pass(); },
              [&] {
                  order.push_back("first");
                  second.run([] {}, [&] { order.push_back("started by the first"); });
              });
    // Should a held settle wait after all, the gate opens after a while rather than never.
    std::promise<void> looked;
    std::atomic<bool> opened_late{false};
    std::thread opener([&, looked_at = looked.get_future()] {
        opened_late = looked_at.wait_for(std::chrono::seconds(2)) == std::future_status::timeout;
        gate.open.release();
    });
    t.frame();
    EXPECT_FALSE(first.settle());
    in_hand->settle();
    looked.set_value();
    opener.join();
    EXPECT_FALSE(opened_late) << "a held frame waited for the work";
    EXPECT_TRUE(order.empty());

    in_hand->hold(false);
    in_hand->settle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "started by the first"}));
    EXPECT_EQ(first.unfinished() + second.unfinished(), 0u);
}

TEST(WorkInHand, DroppingLetsGoOfTheWorkNotBegunAndHandsNothingMoreBack) {
    TestEngine t;
    int done = 0;
    std::atomic<int> begun{0};
    Gate gate;
    {
        BackgroundWork work(t.engine());
        work.run([&] { ++begun, gate.pass(); }, [&] { ++done; });
        work.run([&] { ++begun; }, [&] { ++done; });
        while (!gate.entered) std::this_thread::yield();
        work_in_hand(t.engine())->drop();
        gate.open.release();
        work_in_hand(t.engine())->settle();  // nothing of it is left to land
        work.run([&] { ++begun; }, [&] { ++done; });
    }  // waits for the job under way
    t.frames(2);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(done, 0);
}

}  // namespace
}  // namespace rr::platform
