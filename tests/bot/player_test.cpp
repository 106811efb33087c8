// The bot on the real mission scene: the plan it follows through a rescue, a rescue with
// hospitals and a race, what its fingers may touch, and the missions it is asked for.

#include "bot/player.hpp"
#include "bot/autoplay.hpp"
#include "bot/hands.hpp"
#include "mission/mission_fixture.hpp"
#include "kit/robot_controller.hpp"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace rr::bot {
namespace {

using testing::Mission;

// The bot plays the mission to its end; the plan's steps in the order it took them.
std::vector<std::string> steps_of(int mode, int level) {
    Mission m(mode, level, 10.0);
    m.prefs().set_int(mode == 2 ? "levels2" : (mode == 1 ? "levels" : "levels3"), level);
    Player bot(m.engine());
    EXPECT_TRUE(bot.begin_mission());
    std::vector<std::string> steps;
    for (int frame = 0; frame < 10 * 400; ++frame) {
        const Decision d = bot.play();
        if (steps.empty() || steps.back() != d.step) steps.emplace_back(d.step);
        if (d.kind == Decision::Kind::done) break;
        m.frame();
    }
    return steps;
}

TEST(Player, FollowsTheRescueInItsUsualOrder) {
    const std::vector<std::string> expected = {
        "wait",  // the cut-scene
        "read",
        "close what covers the screen",  // the opening line
        "read",
        "close what covers the screen",  // the movement tutorial
        "board the car",
        "wait",
        "drive to the parking zone",
        "wait",
        "fetch the victim",
        "wait",
        "bring the victim",
        "wait",
        "drive to the drop-off",
        "won",
    };
    EXPECT_EQ(steps_of(1, 0), expected);
}

TEST(Player, ReadsTheHospitalsMessagesAndWalksOn) {
    const std::vector<std::string> expected = {
        "wait",
        "read",
        "close what covers the screen",
        "board the car",
        "wait",
        "drive to the parking zone",
        "wait",
        "fetch the victim",
        "wait",
        "bring the victim",  // to the first hospital, full
        "read",
        "close what covers the screen",
        "bring the victim",  // to the second, no doctor
        "read",
        "close what covers the screen",
        "bring the victim",  // to the third
        "won",
    };
    EXPECT_EQ(steps_of(3, 7), expected);
}

TEST(Player, RacesToTheFinishItFindsOnTheMinimap) {
    const std::vector<std::string> expected = {
        "wait",  // the start gate, then the count after the line is closed
        "read", "close what covers the screen", "wait", "race to the finish",
        "wait",  // three seconds of fanfare
        "won",
    };
    EXPECT_EQ(steps_of(2, 9), expected);
}

TEST(Hands, TouchOnlyWhatIsShownAndUncoveredAndLetGoOfWhatIsNotHeldAgain) {
    Mission m(2, 1, 10.0);
    m.open_level();
    m.close_dialogue();
    m.run(4.5);  // "Go": the controls are up
    auto* robot = m.engine().find_object_of_type<platform::RobotController>();
    ASSERT_NE(robot, nullptr);
    auto& input = m.engine().input();
    Hands hands(m.engine());

    hands.begin_frame();
    EXPECT_TRUE(hands.hold_stick(robot->stick, {0.5f, 1.0f}));
    hands.end_frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.5f);
    EXPECT_EQ(input.axis("Vertical"), 1.0f);
    hands.begin_frame();
    EXPECT_TRUE(hands.hold(robot->sprint_button, 1.0f));
    hands.end_frame();
    EXPECT_EQ(input.axis("Vertical"), 0.0f) << "the stick was not held again";
    EXPECT_EQ(input.axis("Sprint"), 1.0f);

    // The pause panel covers everything: no finger goes down, and a tap on a covered
    // button clicks nothing.
    ASSERT_TRUE(m.tap("PAUSE"));
    hands.begin_frame();
    EXPECT_FALSE(hands.hold_stick(robot->stick, {1.0f, 0.0f}));
    hands.end_frame();
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_EQ(input.axis("Sprint"), 0.0f);
    EXPECT_FALSE(hands.tap(m.obj("jumpButton")));
    EXPECT_TRUE(hands.tap(m.obj("RESUME")));
    EXPECT_FALSE(m.obj("pausePanal").active_self());
}

TEST(Autoplay, AsksForTheMissionsNamedOrAllOfThem) {
    struct Case {
        std::optional<int> mode, level;
        std::size_t count;
        bot::Mission first;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 30, {1, 0}},
        {2, std::nullopt, 10, {2, 0}},
        {std::nullopt, 7, 3, {1, 7}},
        {3, 4, 1, {3, 4}},
    };
    for (const Case& c : cases) {
        const std::vector<bot::Mission> got = asked_missions(c.mode, c.level);
        ASSERT_EQ(got.size(), c.count);
        EXPECT_EQ(got.front().mode, c.first.mode);
        EXPECT_EQ(got.front().level, c.first.level);
        EXPECT_EQ(got.back().mode, c.mode.value_or(3));
        EXPECT_EQ(got.back().level, c.level.value_or(9));
    }
}

// The whole command on the real game, with the first rescue's countdown cut to what no
// one can do it in: one line per mission, the summary, and the exit code.
TEST(Autoplay, SaysWhichMissionsWereWonAndFailsWhenOneWasNot) {
    const char* assets = std::getenv("RR_ASSETS");
    ASSERT_NE(assets, nullptr) << "RR_ASSETS is not set";
    app::HostOptions host;
    host.assets = assets;
    host.fps = 10;
    host.ads = app::AdNetworkChoice::None;
    const std::function<void(platform::Scene&)> cut_first_limit = [](platform::Scene& s) {
        if (auto* timer = testing::component_in<TIMER>(s)) timer->play_time[0] = 20;
    };
    AutoplayOptions asked;
    asked.mode = 1;
    asked.level = 0;
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        std::ostringstream out, err;
        const int code = run_autoplay(
            host, testing::mission_build_list(cut ? cut_first_limit : nullptr), asked, out, err);
        const std::string report = out.str();
        EXPECT_EQ(code, cut ? 1 : 0) << report << err.str();
        EXPECT_NE(report.find(cut ? "mode 1 level 0: lost, 20 s of 20 s" : "mode 1 level 0: won"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find(cut ? "(out of time)" : " s of 150 s, "), std::string::npos);
        EXPECT_NE(report.find(cut ? "0 of 1 missions won" : "1 of 1 missions won"),
                  std::string::npos);
    }
}

// Through the menus on a fresh store only the first levels are open: the bot goes to them,
// and says that a later one is locked.
TEST(Autoplay, ThroughTheMenusTakesTheOpenLevelAndFindsALaterOneLocked) {
    const char* assets = std::getenv("RR_ASSETS");
    ASSERT_NE(assets, nullptr) << "RR_ASSETS is not set";
    struct Case {
        int mode, level;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {1, 0, 0, "mode 1 level 0: won, "},
        {1, 3, 1, "mode 1 level 3: lost, "},
        {3, 0, 1, "mode 3 level 0: lost, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        app::HostOptions host;
        host.assets = assets;
        host.fps = 10;
        AutoplayOptions asked;
        asked.mode = c.mode;
        asked.level = c.level;
        asked.from_menu = true;
        std::ostringstream out, err;
        EXPECT_EQ(run_autoplay(host, scenes::game_build_list(), asked, out, err), c.code)
            << out.str() << err.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("(the level is locked)") != std::string::npos, c.code != 0);
    }
}

}  // namespace
}  // namespace rr::bot
