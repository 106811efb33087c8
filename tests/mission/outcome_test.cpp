// Mission outcome and pause control on the real "GamePlay" scene: progress on a win,
// the panel buttons, the fail panel, the car reset and the periodic clean-up.

#include "flow_fixture.hpp"
#include "engine/physics/physics.hpp"
#include "scenes/gameplay_levels.hpp"

#include <glm/geometric.hpp>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace rr {
namespace {

using platform::GameObject;
using testing::Mission;

// The name already ends in "_Level", so `report("GamePlay_Success_Level", 3)` gives "Analytics:
// level_startedGamePlay_Success_Level_3". The number is the level as stored before any progress is
// written.
std::string report(const std::string& name, int level) {
    return "Analytics: level_started" + name + "_" + std::to_string(level);
}

// One call of `GameComplete`: the stored progress and flag going in, and what must be stored,
// shown and logged coming out.
struct CompleteCase {
    const char* what;
    int mode;
    int c;      // stored "Clevels"
    int t;      // stored unlock key of the mode
    bool flag;  // isGameOver when called
    int c_after;
    int t_after;
    const char* panel;  // "GameWin", "GameFinish" or nullptr
    bool flag_after;
    bool recorded;  // the success report, the countdown stopped
};

// Below 9 the stored level goes up by one and the win panel opens; from 9 on it goes back to 0 and
// the finish panel opens. The unlock key rises only when it equals the stored level and that level
// is below 9: 3 with key 3 gives 4 and 4, 3 with key 7 gives 4 and 7, 5 with key 3 gives 6 and 3.
TEST(GameComplete, RecordsProgressByTheStoredLevelAndTheModesUnlockKey) {
    const CompleteCase cases[] = {
        {"below the highest", 1, 3, 7, true, 4, 7, "GameWin", false, true},
        {"the highest", 1, 3, 3, true, 4, 4, "GameWin", false, true},
        {"race, the highest", 2, 0, 0, true, 1, 1, "GameWin", false, true},
        {"animals, below", 3, 1, 5, true, 2, 5, "GameWin", false, true},
        // Above the highest (a level chosen by hand): the win shows, the progress stays.
        {"above the highest", 1, 5, 3, true, 6, 3, "GameWin", false, true},
        {"tenth, above the highest", 2, 9, 3, true, 0, 3, "GameFinish", false, true},
        {"tenth level, K = 9", 1, 9, 9, true, 0, 9, "GameFinish", false, true},
        {"tenth of the race", 2, 9, 9, true, 0, 9, "GameFinish", false, true},
        {"past the tenth, below K", 3, 10, 12, true, 0, 12, "GameFinish", false, true},
        {"no completion asked", 1, 3, 3, false, 3, 3, nullptr, false, false},
        {"mode 0", 0, 3, 3, true, 3, 3, nullptr, true, false},
        {"mode 4", 4, 3, 3, true, 3, 3, nullptr, true, false},
    };
    // Indexed by mode. Mode 0 has no unlock key, and mode 4 would lie past the end, so the index
    // is range-checked before use.
    const char* keys[] = {nullptr, "levels", "levels2", "levels3"};
    for (const CompleteCase& k : cases) {
        SCOPED_TRACE(k.what);
        // The mission is built at level 2, which no row uses as its stored level. The expectations
        // therefore hold only if the completion reads "Clevels" afresh.
        Mission m(k.mode, 2);
        // Modes without a key of their own fall back to "levels", so their rows can still check
        // that the stored value stays put.
        const char* key = (k.mode >= 1 && k.mode <= 3) ? keys[k.mode] : "levels";
        m.prefs().set_int("Clevels", k.c);
        m.prefs().set_int(key, k.t);
        // The flag is true while the countdown runs. It starts true so that a completion which
        // stops the countdown can be told from one that leaves it alone.
        TIMER::ispause = true;
        GAME_MANAGER::isGameOver = k.flag;
        m.log().mark();

        m.outcome().GameComplete();

        // Expected in each row, even where no completion was asked for or the mode is unknown.
        EXPECT_TRUE(GameConstant::showCPTrigger);
        EXPECT_EQ(m.prefs().get_int("Clevels"), k.c_after);
        EXPECT_EQ(m.prefs().get_int(key), k.t_after);
        // The keys of the other modes must be absent, not just zero, so a stray write of a default
        // value shows as well.
        for (const char* other : {"levels", "levels2", "levels3"})
            if (std::string(other) != key) {
                EXPECT_FALSE(m.prefs().has_key(other)) << other;
            }
        // Modes 1 to 3 use up the request; modes 0 and 4 leave it raised.
        EXPECT_EQ(GAME_MANAGER::isGameOver, k.flag_after);
        // The null test comes first because a `std::string` must not be built from a null pointer.
        const bool win = k.panel && std::string(k.panel) == "GameWin";
        const bool finish = k.panel && std::string(k.panel) == "GameFinish";
        EXPECT_EQ(m.outcome().GameWin->active_self(), win);
        EXPECT_EQ(m.outcome().GameFinish->active_self(), finish);
        EXPECT_EQ(m.setup().robot[2]->active_self(), !win);  // the win panel hides the controls
        // The report carries the level just played, not the next one: a win at 3 logs 3 although 4
        // is stored by now.
        EXPECT_EQ(m.log().contains(report("GamePlay_Success_Level", k.c), m.log().mark_index()),
                  k.recorded);
        EXPECT_EQ(TIMER::ispause, !k.recorded);
    }
}

// Completes a mission with the countdown really running, then lets time pass to see that nothing
// more is taken from the clock or added to the purse.
TEST(GameComplete, WinningStopsTheCountdownAndPaysNothing) {
    Mission m(1, 3);
    m.prefs().set_int("levels", 3);
    // A balance other than zero lets both a payment and a reset to nothing show.
    m.prefs().set_int("Coins", 40);
    m.open_level();
    m.close_dialogue();
    m.run(3.0);
    // Three more seconds follow the win, so a countdown still running would end below this value.
    const int left = m.timer().PT;
    GAME_MANAGER::isGameOver = true;
    m.outcome().GameComplete();
    m.run(3.0);
    EXPECT_EQ(m.timer().PT, left);
    EXPECT_EQ(m.prefs().get_int("Coins"), 40);
    EXPECT_EQ(m.prefs().get_int("levels"), 4);
    EXPECT_EQ(m.prefs().get_int("Clevels"), 4);
    EXPECT_FALSE(m.outcome().GameFail->active_self());
}

// ---------------------------------------------------------------- panel buttons

struct ButtonCase {
    // Looked up as a descendant of `panel`, and also used to tell the restarts from the other
    // buttons by its prefix.
    const char* name;
    const char* panel;            // what shows the button
    std::optional<bool> ispause;  // afterwards; nullopt: untouched
    // False means the scale must still be the 0.5 that `press` sets beforehand.
    bool time_scale_one;
    const char* report;  // the analytics name, or nullptr
    int clevels_after;   // stored 4 before
    // The listed objects start in the opposite state, so the button itself has to bring about what
    // is given here.
    std::vector<std::pair<const char*, bool>> objects_after;
    // RESTART buttons also end in "GamePlay", but in a newly loaded one; `press` tells the two
    // apart.
    const char* scene_after;  // after the next frame
    bool quits;
};

// Presses the button of `k` on its panel with the countdown flag at `was`.
void press(const ButtonCase& k, bool was) {
    SCOPED_TRACE(std::string(k.name) + (was ? ", counting" : ", stopped"));
    Mission m(1, 4);
    // Any value but 1 would do: it makes a reset of the scale visible.
    m.engine().set_time_scale(0.5);
    TIMER::ispause = was;
    // Comes before the panel is opened, so the panel holding the button is shown whatever this
    // loop did to it.
    for (auto& [name, shown] : k.objects_after) m.obj(name).set_active(!shown);
    GameObject& panel = m.obj(k.panel);
    panel.set_active(true);
    GameObject* button = panel.find_child(k.name);
    // A failed ASSERT leaves only this function; the caller goes on with its next case.
    ASSERT_NE(button, nullptr);
    m.log().mark();

    // Kept across the frame below: the reference turns empty when its manager goes away with the
    // old scene, which the scene's name alone cannot show for a restart.
    platform::Ref<MyGameManager> before = MyGameManager::ins;
    ASSERT_TRUE(button->get_component<platform::Button>()->click());

    EXPECT_EQ(TIMER::ispause, k.ispause.value_or(was));
    EXPECT_EQ(m.engine().time_scale(), k.time_scale_one ? 1.0 : 0.5);
    const auto since = m.log().mark_index();
    if (k.report) {
        EXPECT_TRUE(m.log().contains(report(k.report, 4), since));
    } else {
        // The bare prefix is searched for, so a report under any name or level counts as a
        // failure.
        EXPECT_FALSE(m.log().contains("Analytics: level_started", since));
    }
    EXPECT_EQ(m.prefs().get_int("Clevels"), k.clevels_after);
    // Checked before the next frame, while the old scene's objects are still there to look up.
    for (auto& [name, shown] : k.objects_after) EXPECT_EQ(m.obj(name).active_self(), shown) << name;
    EXPECT_EQ(m.engine().app().quit_requested(), k.quits);
    // A scene change asked for by the click takes effect in this frame.
    m.frame();
    EXPECT_EQ(m.engine().active_scene()->name(), k.scene_after);
    // The restarts play the mission again from the stored level.
    const bool restarts = std::string(k.name).rfind("RESTART", 0) == 0;
    const bool stays = std::string(k.scene_after) == "GamePlay" && !restarts;
    EXPECT_EQ(static_cast<bool>(before), stays);
    // The setup is now the new scene's. RESTARTFAIL plays level 4 again, RESTARTWIN 3 and
    // RESTARTCOMPLETE 9.
    if (restarts) {
        EXPECT_EQ(m.setup().currentLevel, k.clevels_after);
    }
}

TEST(OnButtunClick, EveryPanelButtonDoesWhatItsNameSays) {
    // A win has already moved "Clevels" on, so RESTARTWIN steps back one, from 4 to 3. After the
    // tenth level 0 is stored and there is nothing to step back from, so RESTARTCOMPLETE stores 9
    // outright.
    const std::vector<ButtonCase> cases = {
        {"PAUSE",
         "UI",
         false,
         true,
         "GamePlay_Pause_Level",
         4,
         {{"pausePanal", true}},
         "GamePlay",
         false},
        {"RESUME",
         "pausePanal",
         true,
         true,
         nullptr,
         4,
         {{"pausePanal", false}},
         "GamePlay",
         false},
        {"HOME",
         "pausePanal",
         std::nullopt,
         false,
         "GamePlay_Home_Level",
         4,
         {},
         "MainMenu",
         false},
        {"RESTARTFAIL",
         "GameFail",
         std::nullopt,
         true,
         "GamePlay_Restart_Fail_Level",
         4,
         {{"GameFail", false}},
         "GamePlay",
         false},
        {"RESTARTWIN",
         "GameWin",
         true,
         true,
         "GamePlay_Restart_Win_Level",
         3,
         {},
         "GamePlay",
         false},
        {"RESTARTCOMPLETE",
         "GameFinish",
         true,
         true,
         "GamePlay_Restart_Win_Level",
         9,
         {},
         "GamePlay",
         false},
        {"NEXT", "GameWin", true, true, "GamePlay_Next_Level", 4, {}, "LEVEL", false},
        {"EXIT",
         "GameWin",
         std::nullopt,
         false,
         nullptr,
         4,
         {{"ExitPanal", true}, {"GameWin", false}},
         "GamePlay",
         false},
        {"NO",
         "ExitPanal",
         std::nullopt,
         false,
         nullptr,
         4,
         {{"GameWin", true}, {"ExitPanal", false}, {"RobotControls", false}},
         "GamePlay",
         false},
        {"YES", "ExitPanal", std::nullopt, false, nullptr, 4, {}, "GamePlay", true},
    };
    for (const ButtonCase& k : cases) {
        // A button that sets or clears the flag starts from the other state; one that leaves
        // it alone starts from both, so a stray set or clear shows.
        if (k.ispause) {
            press(k, !*k.ispause);
        } else {
            press(k, true);
            press(k, false);
        }
    }
}

TEST(OnButtunClick, NamesAreExactAndUnknownOnesDoNothing) {
    // Names differing in case or by a trailing space must not match: nothing is folded or trimmed.
    for (const char* name : {"pause", "Resume", "NEXT ", "", "QUIT"}) {
        SCOPED_TRACE(name);
        Mission m(1, 4);
        // With the scale at 0.5 and the countdown running, a wrongly matched PAUSE would clear the
        // flag and a wrongly matched RESUME would set the scale to 1.
        m.engine().set_time_scale(0.5);
        TIMER::ispause = true;
        m.log().mark();
        m.outcome().OnButtunClick(name);
        // Gives a scene change, had one been asked for, the frame it needs to show in the checks
        // below.
        m.frame();
        EXPECT_TRUE(TIMER::ispause);
        EXPECT_EQ(m.engine().time_scale(), 0.5);
        EXPECT_FALSE(m.log().contains("Analytics:", m.log().mark_index()));
        for (const char* panel : {"pausePanal", "GameWin", "GameFail", "ExitPanal", "GameFinish"})
            EXPECT_FALSE(m.obj(panel).active_self()) << panel;
        EXPECT_EQ(m.prefs().get_int("Clevels"), 4);
        EXPECT_EQ(m.engine().active_scene()->name(), "GamePlay");
        EXPECT_FALSE(m.engine().app().quit_requested());
    }
}

// The pause leaves the time scale at 1, so the runner keeps going while the clock stands.
TEST(OnButtunClick, PauseStopsOnlyTheCountdown) {
    Mission m(2, 2);
    m.open_level();
    m.close_dialogue();
    m.run(4.5);  // past "Go": the HUD is up and the runner is off
    ASSERT_TRUE(m.tap("PAUSE"));
    const int left = m.timer().PT;
    GameObject& runner = m.setup().levels2[2]->child(2);
    const glm::vec3 at = runner.transform().position();
    m.run(3.0);
    EXPECT_EQ(m.timer().PT, left);
    EXPECT_GT(glm::distance(runner.transform().position(), at), 1.0f);  // the world goes on
    EXPECT_TRUE(m.obj("pausePanal").active_self());
    ASSERT_TRUE(m.tap("RESUME"));
    m.run(1.0);
    // The three paused seconds are not made up for: one second after RESUME costs exactly one.
    EXPECT_EQ(m.timer().PT, left - 1);
}

// ---------------------------------------------------------------- the fail panel

TEST(FailureCheck, TheFailFlagOpensTheFailPanelOnceAndRecordsNothing) {
    // Level and unlock key are both 6, the case in which a win would raise both, so progress
    // recorded by mistake would show as 7.
    Mission m(3, 6);
    m.prefs().set_int("levels3", 6);
    m.log().mark();
    // Raised by hand, as a failing mission does. The next frame opens the panel and takes the flag
    // down again.
    GAME_MANAGER::isGameFail = true;
    m.frame();
    EXPECT_TRUE(m.outcome().GameFail->active_self());
    EXPECT_FALSE(m.setup().robot[2]->active_self());
    EXPECT_FALSE(GAME_MANAGER::isGameFail);
    EXPECT_TRUE(GameConstant::showCPTrigger);
    EXPECT_EQ(m.log().count(report("GamePlay_Fail_Level", 6), m.log().mark_index()), 1u);
    // Since the flag is down, later frames must not report the failure again.
    m.frames(10);
    EXPECT_EQ(m.log().count(report("GamePlay_Fail_Level", 6), m.log().mark_index()), 1u);
    EXPECT_EQ(m.prefs().get_int("Clevels"), 6);
    EXPECT_EQ(m.prefs().get_int("levels3"), 6);
}

// ---------------------------------------------------------------- car reset and clean-up

TEST(CarReset, MovesTheCarAndLocksTheButtonForTenSeconds) {
    Mission m(1, 2);
    m.open_level();
    m.close_dialogue();  // the robot is in control
    GameObject& car = *m.setup().carObjects[0];
    const glm::vec3 spot = m.setup().reSpanPosition->transform().position();
    // Moved, lifted and turned, to show that the reset changes the position but keeps the car's
    // heading.
    car.transform().set_position({-300, 2, 40});
    car.transform().set_local_euler_angles({0, 33, 0});
    const glm::quat turned = car.transform().rotation();

    ASSERT_TRUE(m.tap("CarResetButton"));
    EXPECT_LT(glm::distance(car.transform().position(), spot), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a turn of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(car.transform().rotation(), turned)), 0.9999f);
    EXPECT_FALSE(m.button("CarResetButton").interactable);
    EXPECT_EQ(m.outcome().resetBtn.get(), &m.button("CarResetButton"));

    // Taken away again, so that a tap getting through the lock would visibly bring the car back.
    car.transform().set_position({-300, 0, 40});
    // 9.9 s is just inside the lock; the 0.1 s further down completes the ten.
    m.run(9.9);
    EXPECT_FALSE(m.tap("CarResetButton"));
    EXPECT_GT(glm::distance(car.transform().position(), spot), 100.0f);
    m.run(0.1);
    EXPECT_TRUE(m.button("CarResetButton").interactable);
    ASSERT_TRUE(m.tap("CarResetButton"));
    EXPECT_LT(glm::distance(car.transform().position(), spot), 1e-4f);
}

TEST(CarReset, EveryRescueLevelPutsTheCarBackOnItsOwnRoad) {
    // Holds exact coordinates, so two modes count as one spot only if the car comes to rest at
    // identical values in both.
    std::set<std::pair<float, float>> spots;
    for (int mode : {1, 3}) {
        for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " level " << level);
            Mission m(mode, level, 30.0);
            m.open_level();
            m.close_dialogue();
            // Levels 0 and 3 open a tutorial over the HUD first.
            if (level == 0 || level == 3) {
                // Tutorials are numbered by order of use, not by level: level 0 has the first,
                // level 3 the second.
                const int shown = level == 0 ? 0 : 1;
                ASSERT_TRUE(platform::tap(*m.setup().tutorials[shown]->find_child("OffTutorial")));
            }
            GameObject& car = *m.setup().carObjects[0];
            car.transform().set_position({900, 0, 900});
            const int coins = m.prefs().get_int("Coins");
            ASSERT_TRUE(m.tap("CarResetButton"));
            // Longer than the two seconds of parking, so a spot touching a zone or a coin would
            // give itself away below by a frozen car, a fade or a changed purse.
            m.run(3.0);

            const glm::vec3 at = car.transform().position();
            EXPECT_LT(glm::distance(at, m.setup().reSpanPosition->transform().position()), 1e-3f);
            // Near where the car waits and where it is to park, and on no trigger.
            const glm::vec3 wait = m.setup().carPositions[level]->transform().position();
            // Child 1 of a rescue level is its parking zone.
            const glm::vec3 park = m.setup().levels[level]->child(1).transform().position();
            EXPECT_LT(glm::distance(at, wait), 60.0f);
            EXPECT_LT(glm::distance(at, park), 60.0f);
            EXPECT_FALSE(car.get_component<platform::RigidBody>()->is_kinematic);
            EXPECT_EQ(m.prefs().get_int("Coins"), coins);
            EXPECT_FALSE(m.setup().fadePnnel->active_self());
            spots.insert({at.x, at.z});
        }
    }
    EXPECT_EQ(spots.size(), 10u);  // one spot per level, shared by its two modes
}

// A car frozen by a zone it stands in is released by the reset, and drives again.
TEST(CarReset, ReleasesACarParkedInAZone) {
    // Child 1 is the parking zone, child 2 the delivery zone; each freezes a car that enters it.
    for (int zone : {1, 2}) {
        SCOPED_TRACE(zone);
        Mission m(1, 6, 30.0);
        m.open_level();
        m.close_dialogue();
        GameObject& car = *m.setup().carObjects[0];
        auto& body = *car.get_component<platform::RigidBody>();
        // The car is brought to the robot instead of the other way round; their touch starts the
        // boarding.
        car.transform().set_position(m.setup().robot[0]->transform().position());
        m.run(testing::kSwitch);  // the robot takes the wheel
        ASSERT_TRUE(m.setup().carObjects[2]->active_in_hierarchy());
        GameObject& where = m.setup().levels[6]->child(zone);
        where.set_active(true);
        car.transform().set_position(where.transform().position());
        // Long enough to be frozen, but short of the two seconds after which the zone would finish
        // its work.
        m.run(1.0);
        ASSERT_TRUE(body.is_kinematic);

        ASSERT_TRUE(m.tap("CarResetButton"));
        EXPECT_FALSE(body.is_kinematic);
        // A kinematic body ignores the throttle, so the distance covered proves that the car is
        // really released.
        m.engine().input().set_axis("Vertical", 1.0f);
        const glm::vec3 from = car.transform().position();
        m.run(1.0);
        EXPECT_GT(glm::distance(car.transform().position(), from), 2.0f);
        EXPECT_FALSE(m.outcome().GameWin->active_self());
    }
}

// Runs fall at 5, 20 and 35 s. The steps add up to 4.9, 5.1, 19.8, 20.1 and 35.1 s, so the first
// two runs are bracketed from both sides.
TEST(CollectUnused, RunsFiveSecondsInThenEveryFifteen) {
    Mission m(1, 1);
    auto& app = m.engine().app();
    // Counted from here, so collections made while the mission was being set up do not matter.
    const int base = app.collect_count();
    const std::pair<double, int> marks[] = {{4.9, 0}, {0.2, 1}, {14.7, 1}, {0.3, 2}, {15.0, 3}};
    for (auto [seconds, runs] : marks) {
        m.run(seconds);
        EXPECT_EQ(app.collect_count() - base, runs);
        // Compares the totals, not the growth: each collection must have had its unload from the
        // very start.
        EXPECT_EQ(app.unload_count(), app.collect_count());
    }
}

}  // namespace
}  // namespace rr
