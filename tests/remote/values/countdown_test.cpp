// The remote-configured interstitial countdown of the mission scene.

#include "remote/remote_value_handler_by_timer.hpp"

#include "fake_remote_config.hpp"
#include "services/cloud/cloud_services.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

namespace rr::testing {
namespace {

constexpr char kParameter[] = "KRT517_interstitial_countdown";

class CountdownTest : public ::testing::Test {
  protected:
    CountdownTest() {
        auto fake = std::make_unique<FakeRemoteConfig>();
        config = fake.get();
        platform::cloud_services(t.engine()).remote_config = std::move(fake);
        config->registered[kParameter] = 60.0;  // as the remote values register it
    }
    remotevaluehandlerbytimer& start() {
        auto& scene = t.scene_with([](platform::Scene& s) {
            s.create("remotevaluehandlerbytimer").add_component<remotevaluehandlerbytimer>();
        });
        return *scene.roots().front()->get_component<remotevaluehandlerbytimer>();
    }
    std::size_t lines() { return t.log().count(kParameter); }
    // Moved in whole: g++ 12 mistakes a short literal assigned here for an overlapping copy.
    void remote_countdown(std::string value) { config->active[kParameter] = std::move(value); }

    TestEngine t;
    FakeRemoteConfig* config = nullptr;
};

TEST_F(CountdownTest, SixtySecondsOfGameTimeMakeOneLine) {
    auto& timer = start();
    EXPECT_FLOAT_EQ(timer.timeRemaining + 1.0f / 60, 60.0f);  // its first frame counted
    t.run(59.9);
    EXPECT_EQ(lines(), 0u);
    t.run(0.2);
    EXPECT_EQ(lines(), 1u);
    t.run(60.0);
    EXPECT_EQ(lines(), 2u);
    EXPECT_TRUE(timer.interCalled);
}

TEST_F(CountdownTest, ZeroMakesALineAndAReadEveryFrame) {
    remote_countdown("0");
    start();
    std::size_t before = lines();
    t.frames(10);
    EXPECT_EQ(lines() - before, 10u);
}

TEST_F(CountdownTest, StandsStillWhileGameTimeIsStopped) {
    auto& timer = start();
    t->set_time_scale(0);
    float left = timer.timeRemaining;
    t.run(120.0);
    EXPECT_EQ(timer.timeRemaining, left);
    EXPECT_EQ(lines(), 0u);
}

TEST_F(CountdownTest, ANewValueCountsFromTheNextRestart) {
    remote_countdown("2");
    start();
    remote_countdown("5");
    t.run(2.1);
    EXPECT_EQ(lines(), 1u);
    t.run(4.8);
    EXPECT_EQ(lines(), 1u);
    t.run(0.3);
    EXPECT_EQ(lines(), 2u);
}

// A value the countdown cannot use (none fetched nor registered, as with the cloud
// services unavailable, or no whole number) counts the registered sixty, with a line.
TEST_F(CountdownTest, AnEmptyOrUnusableValueCountsTheRegisteredSixty) {
    for (const char* value : {"", "soon", "12abc", " "}) {
        SCOPED_TRACE(std::string("\"") + value + "\"");
        remote_countdown(value);
        auto& timer = start();
        EXPECT_TRUE(t.logged_error(std::string("\"KRT517_interstitial_countdown\" reads \"") +
                                   value + "\""));
        EXPECT_GT(timer.timeRemaining, 59.0f);
        const std::size_t before = lines();
        t.run(30.0);
        EXPECT_EQ(lines(), before);
    }
}

TEST_F(CountdownTest, NothingFetchedOrRegisteredCountsSixty) {
    config->registered.clear();
    config->active.clear();
    auto& timer = start();
    EXPECT_GT(timer.timeRemaining, 59.0f);
    const std::size_t before = lines();  // the line about the empty value
    t.run(30.0);
    EXPECT_EQ(lines(), before);
}

}  // namespace
}  // namespace rr::testing
