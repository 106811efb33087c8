// The worker that takes slow work off the game thread, and the hand-back of its results.

#include "services/device/background_work.hpp"

#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace rr::platform
