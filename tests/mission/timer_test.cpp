// The mission countdown on the real "GamePlay" scene: the display, the whole-second
// ticks, stopping and restarting within a tick, and running out.

#include "mission_fixture.hpp"
#include "scenes/gameplay_levels.hpp"

#include <set>

namespace rr {
namespace {

using testing::Mission;

TEST(Countdown, ShowsMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{125, "2:05"},   {59, "0:59"}, {600, "10:00"},
                                                 {0, "0:00"},     {60, "1:00"}, {3599, "59:59"},
                                                 {7261, "121:01"}};
    Mission m(1, 1);  // the dialogue has not been closed: the countdown stands still
    for (auto [seconds, shown] : cases) {
        SCOPED_TRACE(seconds);
        m.timer().PT = seconds;
        m.frame();
        EXPECT_EQ(m.timer().timetext->text, shown);
        EXPECT_EQ(m.timer().TL, static_cast<float>(seconds));
    }
    EXPECT_FALSE(m.outcome().GameFail->active_self());
}

TEST(Countdown, EveryLevelStartsFromItsOwnRealLimit) {
    std::set<int> limits;
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        Mission m(2, level);
        EXPECT_EQ(m.timer().PT, rr::testing::shipped_levels().race[level].time_limit);
        EXPECT_GE(m.timer().PT, 60);  // time enough to play
        limits.insert(m.timer().PT);
        EXPECT_TRUE(m.engine().app().never_sleep());
    }
    EXPECT_EQ(limits.size(), 10u);
    Mission first(1, 0);
    EXPECT_EQ(first.timer().timetext->text, "2:30");
}

// Runs frames until the countdown ticks; returns how many it took (at most two seconds).
int until_tick(Mission& m) {
    const int from = m.timer().PT;
    for (int n = 1; n <= 120; ++n) {
        m.frame();
        if (m.timer().PT != from) return n;
    }
    return -1;
}

TEST(Countdown, TicksOncePerSecondWhileRunning) {
    Mission m(1, 5);
    m.open_level();
    m.close_dialogue();
    ASSERT_GT(until_tick(m), 0);
    const int at = m.timer().PT;
    for (int second = 1; second <= 10; ++second) {
        EXPECT_EQ(until_tick(m), 60) << second;  // 60 frames a second
        EXPECT_EQ(m.timer().PT, at - second);
    }
}

TEST(Countdown, AStopWithinOneWaitStillCostsItsSecondAndAStopAcrossATickSkipsIt) {
    Mission m(1, 5);
    m.open_level();
    m.close_dialogue();
    ASSERT_GT(until_tick(m), 0);  // now just past a tick
    const int at = m.timer().PT;

    m.frames(10);
    m.outcome().OnButtunClick("PAUSE");
    m.frames(20);
    m.outcome().OnButtunClick("RESUME");
    m.frames(29);
    EXPECT_EQ(m.timer().PT, at);
    m.frame();  // the end of the wait: the whole second goes
    EXPECT_EQ(m.timer().PT, at - 1);

    m.frames(50);
    m.outcome().OnButtunClick("PAUSE");
    m.frames(20);  // spans the next tick
    m.outcome().OnButtunClick("RESUME");
    EXPECT_EQ(m.timer().PT, at - 1);
    m.frames(49);
    EXPECT_EQ(m.timer().PT, at - 1);
    m.frame();
    EXPECT_EQ(m.timer().PT, at - 2);
}

TEST(Countdown, RunningOutFailsTheMissionAndStopsForGood) {
    Mission m(2, 7);
    m.prefs().set_int("levels2", 7);
    m.open_level();
    m.close_dialogue();
    m.timer().PT = 2;
    m.log().mark();
    m.run(2.0);
    m.frames(2);
    EXPECT_TRUE(m.outcome().GameFail->active_self());
    EXPECT_FALSE(TIMER::ispause);
    EXPECT_FALSE(m.timer().is_sequence_running("LoseTime"));
    EXPECT_EQ(m.timer().timetext->text, "0:00");
    EXPECT_EQ(m.log().count("Analytics: level_startedGamePlay_Fail_Level_7", m.log().mark_index()),
              1u);
    EXPECT_EQ(m.prefs().get_int("Clevels"), 7);
    EXPECT_EQ(m.prefs().get_int("levels2"), 7);
    m.run(3.0);
    EXPECT_EQ(m.timer().PT, 0);

    // Starting it again while the scene is up fails again at once.
    m.outcome().GameFail->set_active(false);
    m.outcome().OnButtunClick("RESUME");
    m.frames(2);
    EXPECT_TRUE(m.outcome().GameFail->active_self());
    EXPECT_EQ(m.log().count("Analytics: level_startedGamePlay_Fail_Level_7", m.log().mark_index()),
              2u);
    EXPECT_EQ(m.timer().PT, 0);
}

TEST(Countdown, ALimitOfZeroFailsAtTheFirstFrameTheCountdownRuns) {
    Mission m(1, 4, 60.0,
              [](platform::Scene& s) { testing::component_in<TIMER>(s)->play_time[4] = 0; });
    m.run(3.0);  // stopped: nothing happens
    EXPECT_FALSE(GAME_MANAGER::isGameFail);
    EXPECT_FALSE(m.outcome().GameFail->active_self());
    EXPECT_EQ(m.timer().timetext->text, "0:00");
    m.open_level();
    m.close_dialogue();
    m.frame();
    EXPECT_FALSE(TIMER::ispause);
    EXPECT_FALSE(m.timer().is_sequence_running("LoseTime"));
    m.frame();
    EXPECT_TRUE(m.outcome().GameFail->active_self());
}

}  // namespace
}  // namespace rr
