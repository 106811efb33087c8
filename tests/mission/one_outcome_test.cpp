// One mission, one outcome: a failed mission cannot be won afterwards, a race the robot
// reached first cannot be lost afterwards, and a won mission's countdown never runs again.

#include "flow_fixture.hpp"
#include "scenes/build_list.hpp"

namespace rr {
namespace {

using platform::GameObject;
using testing::car;
using testing::kPark;
using testing::level_child;
using testing::Mission;
using testing::move_to;
using testing::robot;

const char* const kSuccess = "Analytics: level_startedGamePlay_Success_Level";

GameObject& runner(Mission& m, int race) {
    return m.setup().levels2[race]->child(2);
}

// A race past "Go", with the robot and the runner both standing at the start.
Mission race_under_way(int race) {
    Mission m(2, race, 30.0);
    m.prefs().set_int("levels2", race);
    m.open_level();
    m.close_dialogue();
    m.run(4.5);
    return m;
}

// Who reaches the finish of race 4 first, and what the race then comes to.
struct RaceCase {
    const char* what;
    bool robot_first;
    double gap;  // seconds between the two arrivals
    bool won;
};

TEST(OneOutcome, TheFirstToReachTheFinishDecidesTheRace) {
    const RaceCase cases[] = {
        {"the robot, the runner 1 s later", true, 1.0, true},
        {"the robot, the runner 2.8 s later", true, 2.8, true},
        {"the runner, the robot 1 s later", false, 1.0, false},
        {"the runner, the robot at once", false, 0.05, false},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        Mission m = race_under_way(4);
        m.log().mark();
        GameObject& first = c.robot_first ? robot(m) : runner(m, 4);
        GameObject& second = c.robot_first ? runner(m, 4) : robot(m);
        move_to(m, first, "finish", c.gap);
        move_to(m, second, "finish", 3.5);
        m.frames(2);

        EXPECT_EQ(m.outcome().GameWin->active_self(), c.won);
        EXPECT_EQ(m.outcome().GameFail->active_self(), !c.won);
        EXPECT_EQ(m.prefs().get_int("levels2"), c.won ? 5 : 4);
        EXPECT_EQ(m.prefs().get_int("Clevels"), c.won ? 5 : 4);
        const auto since = m.log().mark_index();
        EXPECT_EQ(m.log().count(kSuccess, since), c.won ? 1u : 0u);
        EXPECT_EQ(m.log().contains("\"car\" reached the finish after the robot", since), c.won);
        EXPECT_EQ(m.log().contains("the mission has already failed", since), !c.won);
    }
}

TEST(OneOutcome, ATimeOutWithTheVictimInTheCarCannotBeDrivenToAWin) {
    Mission m(1, 0, 30.0);
    m.open_level();
    m.close_dialogue();
    move_to(m, robot(m), "CAR", testing::kSwitch);
    move_to(m, car(m), "Cube1", kPark + testing::kSwitch);
    move_to(m, robot(m), "Cube3", testing::kSwitch);
    move_to(m, robot(m), "CAR", testing::kSwitch);  // the victim sits in the car
    ASSERT_TRUE(level_child(m, 2).active_self());
    m.timer().PT = 1;
    m.run(1.2);
    ASSERT_TRUE(m.outcome().GameFail->active_self());
    m.log().mark();

    move_to(m, car(m), "Cube2", kPark + 1.0);
    EXPECT_FALSE(m.outcome().GameWin->active_self());
    EXPECT_FALSE(m.outcome().GameFinish->active_self());
    EXPECT_TRUE(m.outcome().GameFail->active_self());
    EXPECT_EQ(m.prefs().get_int("Clevels"), 0);
    EXPECT_EQ(m.prefs().get_int("levels"), 0);
    EXPECT_FALSE(m.log().contains(kSuccess, m.log().mark_index()));
    EXPECT_FALSE(GAME_MANAGER::isGameOver);
}

TEST(OneOutcome, AFailureRaisedButNotYetShownAlreadyBarsTheWin) {
    // The countdown ran out in one frame; the completion comes in the next physics step,
    // before the outcome controller has shown the fail panel.
    Mission m(1, 5);
    m.prefs().set_int("levels", 5);
    GAME_MANAGER::isGameFail = true;
    GAME_MANAGER::isGameOver = true;
    m.outcome().GameComplete();
    EXPECT_FALSE(m.outcome().GameWin->active_self());
    EXPECT_EQ(m.prefs().get_int("Clevels"), 5);
    m.frame();
    EXPECT_TRUE(m.outcome().GameFail->active_self());
    EXPECT_EQ(m.outcome().outcome(), GAME_MANAGER::Outcome::failed);
}

TEST(OneOutcome, ASecondCompletionOfAWonMissionRecordsNothing) {
    Mission m(1, 3);
    m.prefs().set_int("levels", 3);
    for (int n = 0; n < 2; ++n) {
        GAME_MANAGER::isGameOver = true;
        m.outcome().GameComplete();
    }
    EXPECT_EQ(m.prefs().get_int("Clevels"), 4);
    EXPECT_EQ(m.prefs().get_int("levels"), 4);
    EXPECT_FALSE(GAME_MANAGER::isGameOver);
}

// After a win (or the all-levels-done panel), whatever the panel buttons and the
// dialogue do to the countdown's flag, not a second is lost and the time never runs out.
TEST(OneOutcome, AWonMissionsCountdownNeverRunsAgain) {
    struct Case {
        int mode;
        int level;
        const char* panel;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {1, 5, "GameWin", {"PAUSE", "RESUME", "NEXT"}},
        {2, 3, "GameWin", {"RESUME", "offPanal"}},
        {1, 9, "GameFinish", {"PAUSE", "RESUME"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel + std::string(" mode ") + std::to_string(c.mode));
        Mission m(c.mode, c.level, 30.0);
        m.prefs().set_int(c.mode == 2 ? "levels2" : "levels", c.level);
        // Without the level selection "NEXT" leaves the panel up to be pressed on.
        platform::BuildList list;
        const platform::BuildList game = scenes::game_build_list();
        for (const auto& e : game.entries())
            if (e.name != "LEVEL") list.add(e.index, e.name, e.builder);
        m.engine().set_build_list(std::move(list));
        m.open_level();
        m.close_dialogue();
        m.run(5.0);
        m.timer().PT = 2;
        GAME_MANAGER::isGameOver = true;
        m.outcome().GameComplete();
        ASSERT_TRUE(m.outcome().GameWin->active_self() || m.outcome().GameFinish->active_self());
        EXPECT_TRUE(m.obj(c.panel).active_self());
        for (const char* name : c.buttons) {
            if (std::string(name) == "offPanal")
                m.dialogue().offPanal();
            else
                m.outcome().OnButtunClick(name);
            m.run(1.5);
        }
        m.run(5.0);
        EXPECT_EQ(m.timer().PT, 2);
        EXPECT_FALSE(m.outcome().GameFail->active_self());
        EXPECT_EQ(m.outcome().outcome(), GAME_MANAGER::Outcome::won);
    }
}

TEST(OneOutcome, NextLeavesAWonMissionForTheLevelSelection) {
    Mission m(1, 2, 30.0);
    m.prefs().set_int("levels", 2);
    m.engine().set_build_list(scenes::game_build_list());
    m.open_level();
    m.close_dialogue();
    move_to(m, robot(m), "CAR", testing::kSwitch);
    level_child(m, 2).set_active(true);
    move_to(m, car(m), "Cube2", kPark);
    ASSERT_TRUE(m.outcome().GameWin->active_self());
    m.log().mark();

    ASSERT_TRUE(m.tap("NEXT"));
    m.frame();
    const auto since = m.log().mark_index();
    EXPECT_TRUE(m.log().contains("Analytics: level_startedGamePlay_Next_Level_3", since));
    EXPECT_FALSE(m.log().contains_error("", since));
    EXPECT_EQ(m.engine().active_scene()->name(), "LEVEL");
}

}  // namespace
}  // namespace rr
