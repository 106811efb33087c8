// Mission start on the real "GamePlay" scene: which level comes up for the stored mode
// and level, where the robot stands, its look, the first level's hidden controls, the
// race opening, the run-power bar, the flight buttons and what keeps the robot's controls
// from the player.

#include "mission_fixture.hpp"
#include "engine/animation.hpp"
#include "kit/minimap.hpp"
#include "kit/robot_controller.hpp"
#include "kit/waypoint_follower.hpp"
#include "scenes/gameplay_levels.hpp"

#include <glm/geometric.hpp>

namespace rr {
namespace {

using platform::GameObject;
using testing::Mission;

// Reads the object's own flag and not its parents', so an object under a hidden parent still
// counts as shown here.
bool shown(const platform::Ref<GameObject>& o) {
    return o->active_self();
}

// Adds up the same own-active flags over a list. A count of 1 with a check on one index proves
// that this entry is up and the others are down.
int shown_count(const MyGameManager::Objects& list) {
    int n = 0;
    for (const auto& o : list) n += o->active_self() ? 1 : 0;
    return n;
}

// A stored mode and level pair, as the mission reads them at start.
struct StartCase {
    int mode;
    int level;
};

// Modes 1 and 3 share the roots in levels and differ in whom they show, Human or Animal. Mode 2
// takes its root from levels2 and turns the traffic off. For example {3, 4} shows levels[4] and
// Animal[4], while {0, 4} and {5, 2} show no level at all and leave the traffic on.
TEST(MissionStart, ShowsTheStoredLevelOfTheStoredModeAndPlacesTheRobot) {
    const StartCase cases[] = {{1, 4}, {3, 4}, {2, 4}, {1, 9}, {2, 0}, {0, 4}, {5, 2}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.mode) + " level " +
                     ::testing::PrintToString(c.level));
        Mission m(c.mode, c.level);
        MyGameManager& s = m.setup();
        EXPECT_EQ(s.currentLevel, c.level);
        EXPECT_EQ(s.activePlayer.get(), s.robot[0].get());
        const bool rescue = c.mode == 1 || c.mode == 3;

        // The counts catch a second entry left on by mistake, which the index checks further down
        // would not notice.
        EXPECT_EQ(shown_count(s.levels), rescue ? 1 : 0);
        EXPECT_EQ(shown_count(s.levels2), c.mode == 2 ? 1 : 0);
        EXPECT_EQ(shown_count(s.Human), c.mode == 1 ? 1 : 0);
        EXPECT_EQ(shown_count(s.Animal), c.mode == 3 ? 1 : 0);
        EXPECT_EQ(shown(s.Traffic), c.mode != 2);

        // Stays null for the modes without a level, 0 and 5, which sends them to the else branch.
        GameObject* root = nullptr;
        if (rescue) root = s.levels[c.level].get();
        if (c.mode == 2) root = s.levels2[c.level].get();
        if (root) {
            EXPECT_TRUE(root->active_self());
            if (c.mode == 1) {
                EXPECT_TRUE(shown(s.Human[c.level]));
            }
            if (c.mode == 3) {
                EXPECT_TRUE(shown(s.Animal[c.level]));
            }
            // Child 0 of a level root marks the start: the robot must take over both its position
            // and its rotation.
            const auto& marker = root->child(0).transform();
            const auto& body = s.robot[0]->transform();
            EXPECT_LT(glm::distance(body.position(), marker.position()), 1e-4f);
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is dropped. A value of 0.9999 allows a difference of about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(body.local_rotation(), marker.local_rotation())), 0.9999f);
        } else {
            // No level: the robot stays where the scene put it.
            EXPECT_LT(glm::length(s.robot[0]->transform().position()), 1e-4f);
        }
        // Neither the objective nor the dialogue are up at start in any mode.
        EXPECT_FALSE(shown(s.objectivePanel));
        EXPECT_EQ(m.dialogue_text(), "");
    }
}

// Level roots are read by child index, so reordering a root's children breaks the mission. Child 0
// is the start marker, and in a race child 1 is the gate and child 2 carries the waypoint
// follower.
TEST(MissionStart, EveryLevelRootKeepsTheChildIndexContract) {
    Mission m(1, 0);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        GameObject& rescue = *m.setup().levels[i];
        EXPECT_EQ(rescue.name(), "levels[" + std::to_string(i) + "]");
        EXPECT_GE(rescue.child_count(), 13u);
        GameObject& race = *m.setup().levels2[i];
        EXPECT_EQ(race.name(), "levels2[" + std::to_string(i) + "]");
        // An assertion that stops the test, because the lines below index children 1 and 2.
        ASSERT_GE(race.child_count(), 3u);
        EXPECT_TRUE(race.child(1).active_self());  // the start gate, lifted 2 s in
        EXPECT_NE(race.child(2).get_component<platform::WaypointFollower>(), nullptr);
        // The follower must exist but be switched off at mission start.
        EXPECT_FALSE(race.child(2).get_component<platform::WaypointFollower>()->enabled());
    }
    EXPECT_GE(m.setup().animalPickByRobot.size(), 12u);
    EXPECT_EQ(m.setup().robot[0]->name(), "Robot");
    EXPECT_EQ(m.setup().carObjects[0]->name(), "CAR");
    EXPECT_EQ(m.setup().PickUpCarCollider->name(), "CAR");
}

// A frame at 60 a second lasts about 0.017 s, less than the 0.02 s physics step, so right after
// the start all four buttons are still as the level left them. The next frame brings the first
// step, and with it the sprint button on every level tried here.
TEST(MissionStart, FirstLevelHidesFourControlsAndTheBarBringsTheSprintButtonBack) {
    for (int mode : {1, 2, 3}) {
        for (int level : {0, 1, 7}) {
            SCOPED_TRACE(::testing::PrintToString(mode) + " level " +
                         ::testing::PrintToString(level));
            Mission m(mode, level);  // 60 frames a second: no physics step in the first frame
            MyGameManager& s = m.setup();
            const bool first = level == 0;
            EXPECT_EQ(shown(s.flyButton), !first);
            EXPECT_EQ(shown(s.joystickButton), !first);
            EXPECT_EQ(shown(s.jumpButton), !first);
            EXPECT_EQ(shown(s.runButton), !first);
            // The first physics step without sprinting ends with the full bar above 50.
            m.frame();
            EXPECT_TRUE(shown(s.runButton));
            // A further second of physics steps must not bring the other three back: the bar acts
            // on the sprint button alone.
            m.run(1.0);
            EXPECT_EQ(shown(s.flyButton), !first);
            EXPECT_EQ(shown(s.joystickButton), !first);
            EXPECT_EQ(shown(s.jumpButton), !first);
        }
    }
}

TEST(MissionStart, RaceOpensTwoSecondsInWithTrafficOff) {
    Mission m(2, 3);
    MyGameManager& s = m.setup();
    GameObject& gate = s.levels2[3]->child(1);
    EXPECT_FALSE(shown(s.Traffic));
    // Stops 0.1 s short of the opening, so that the checks on both sides pin the moment to the
    // two-second mark.
    m.run(1.9);
    EXPECT_FALSE(shown(s.objectivePanel));
    EXPECT_TRUE(gate.active_self());
    EXPECT_EQ(m.dialogue_text(), "");
    EXPECT_EQ(dailogs::i, 0);
    m.run(0.1);
    EXPECT_TRUE(shown(s.objectivePanel));
    EXPECT_TRUE(m.dialogue().chatting->active_in_hierarchy());
    EXPECT_FALSE(gate.active_self());
    // The line is typed out letter by letter, and at this moment just its first letter is up. The
    // static index dailogs::i has moved from 0 to 1 with it.
    EXPECT_EQ(m.dialogue_text(), rr::testing::shipped_levels().race_line.substr(0, 1));
    EXPECT_EQ(dailogs::i, 1);
}

TEST(MissionStart, EveryRaceHasItsFinishOnTheMinimapFromTheStartLine) {
    for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        Mission m(2, level, 25.0);
        m.open_level();
        m.close_dialogue();
        m.run(4.5);  // "Go": the HUD and its minimap come up over the start line
        // The minimap lists its visible markers, and a marker belongs to this finish when its
        // object is a direct child of the level's "finish" object.
        const auto* map = m.setup().miniMap->get_component<platform::Minimap>();
        ASSERT_NE(map, nullptr);
        const GameObject* finish = m.setup().levels2[level]->find_child("finish");
        bool on_map = false;
        for (const platform::MinimapMarker* mark : map->visible_markers())
            on_map |= mark->game_object().parent() == finish;
        EXPECT_TRUE(on_map);
    }
}

TEST(MissionStart, RescueModesWaitForTheirCutSceneToOpen) {
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        Mission m(mode, 2);
        // Just short of the cut-scene's end nothing may have opened. The 0.2 s run below then
        // crosses that end by 0.1 s.
        m.run(scenes::gameplay::kCutSceneSeconds - 0.1);
        EXPECT_FALSE(shown(m.setup().objectivePanel));
        EXPECT_EQ(m.dialogue_text(), "");
        EXPECT_TRUE(shown(m.setup().Traffic));
        // The flag reads the other way round from its name: false means that the countdown stands
        // still, true that it runs.
        EXPECT_FALSE(TIMER::ispause);
        m.run(0.2);  // the cut-scene's end step opens the level; the clock waits on
        EXPECT_TRUE(shown(m.setup().objectivePanel));
        EXPECT_NE(m.dialogue_text(), "");
        EXPECT_FALSE(TIMER::ispause);
    }
}

// The stored bike and the look index are independent choices. Bikes 0 to 4 index the head and body
// textures, and the values outside, here 5, 8 and -1, fall back to the plain pair.
TEST(MissionStart, BikePicksTheTexturesAndTheLookIndexPicksTheLook) {
    struct Case {
        int bike;
        int look;
    };
    const Case cases[] = {{0, 0}, {3, 1}, {4, 4}, {5, 2}, {8, 0}, {-1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bike) + " look " +
                     ::testing::PrintToString(c.look));
        // The last argument holds back the loading, so that the stored bike and the static look
        // index can be set before the mission starts and reads them. m.load() then starts it.
        Mission m(1, 1, 60.0, {}, false);
        m.prefs().set_int("Bike", c.bike);
        GunSelection::activeObjectIdx = c.look;
        m.load();
        MyGameManager& s = m.setup();
        if (c.bike >= 0 && c.bike <= 4) {
            EXPECT_EQ(s.headMaterial->main_texture, s.headTexture[c.bike]);
            EXPECT_EQ(s.bodyMaterial->main_texture, s.bodyTexture[c.bike]);
        } else {
            EXPECT_EQ(s.headMaterial->main_texture->name, "RobotHeadPlain");
            EXPECT_EQ(s.bodyMaterial->main_texture->name, "RobotBodyPlain");
        }
        // Exactly the chosen look is active among the players.
        for (int k = 0; k < static_cast<int>(s.Players.size()); ++k)
            EXPECT_EQ(shown(s.Players[k]), k == c.look) << k;
        // The robot's animator must use the avatar of the chosen look.
        auto* robot_anim = s.robot[0]->get_component<platform::Animator>();
        auto* look_anim = s.Players[c.look]->get_component<platform::Animator>();
        ASSERT_NE(robot_anim, nullptr);
        ASSERT_NE(look_anim, nullptr);
        EXPECT_EQ(robot_anim->avatar, look_anim->avatar);
    }
}

// A bad look index costs the look but not the mission: the error is logged, no look is shown and
// level 2 still comes up.
TEST(MissionStart, LookIndexOutsideTheLooksIsLoggedAndTheLevelStillStarts) {
    Mission m(1, 2, 60.0, {}, false);
    GunSelection::activeObjectIdx = 40;
    m.load();
    EXPECT_TRUE(m.log().contains_error("MyGameManager: Players has no entry 40"));
    EXPECT_TRUE(m.setup().levels[2]->active_self());
    EXPECT_EQ(shown_count(m.setup().Players), 0);
}

TEST(MissionStart, StoredLevelOutsideTheLevelsIsLoggedNotFatal) {
    // Both the manager and the timer look up level 12 in their own lists, so each logs an error of
    // its own.
    Mission m(2, 12);
    EXPECT_TRUE(m.log().contains_error("MyGameManager: levels2 has no entry 12"));
    EXPECT_TRUE(m.log().contains_error("TIMER: no time limit for level 12"));
    EXPECT_EQ(shown_count(m.setup().levels2), 0);
    m.run(2.5);  // the race opening still runs and says what it misses
    EXPECT_TRUE(m.setup().objectivePanel->active_self());
}

// ---------------------------------------------------------------- run power

TEST(RunPower, FromEmptyTheSprintButtonReturnsAtThe201stStepWithoutSprinting) {
    // The bar regains 0.25 a step, so 200 steps give exactly 50, and the button needs more than
    // 50. Step 201 reaches 50.25 and brings it back. Quarters add up without rounding error, so
    // the limit can be tested exactly.
    Mission m(2, 1, 50.0);  // one physics step per frame
    MyGameManager& s = m.setup();
    // Set by hand, as the bar would otherwise start full and the button would return at once.
    s.runPower->set_value(0.0f);
    s.runButton->set_active(false);
    for (int step = 1; step <= 200; ++step) {
        m.frame();
        ASSERT_FALSE(shown(s.runButton)) << "step " << step << " value " << s.runPower->value();
    }
    EXPECT_FLOAT_EQ(s.runPower->value(), 50.0f);  // exactly 50 does not bring it back
    m.frame();
    EXPECT_FLOAT_EQ(s.runPower->value(), 50.25f);
    EXPECT_TRUE(shown(s.runButton));
    for (const auto& p : s.playerPartical) EXPECT_FALSE(p->active_self());
}

// Sprinting takes 0.1 a step, so from 0.25 the bar goes to 0.15, 0.05 and then 0, where it stops
// instead of reaching -0.05. The button goes at that third step, not before.
TEST(RunPower, SprintingSpendsTheBarAndHidesTheButtonAtTheStepThatEmptiesIt) {
    Mission m(1, 1, 50.0);
    m.open_level();
    m.close_dialogue();
    MyGameManager& s = m.setup();
    m.frame();
    s.runPower->set_value(0.25f);
    m.engine().input().set_axis("Vertical", 1.0f);
    m.engine().input().set_axis("Sprint", 1.0f);
    const glm::vec3 before = s.robot[0]->transform().position();

    m.frame();  // 0.15
    EXPECT_NEAR(s.runPower->value(), 0.15f, 1e-5f);
    EXPECT_TRUE(shown(s.runButton));
    for (const auto& p : s.playerPartical) EXPECT_TRUE(p->active_self());
    auto& robot = *s.robot[0]->get_component<platform::RobotController>();
    EXPECT_TRUE(robot.sprinting());
    glm::vec3 moved = s.robot[0]->transform().position() - before;
    // One frame is one physics step of 0.02 s here. Height is left out, so that just the movement
    // over the ground counts.
    EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), robot.sprint_speed * 0.02f, 1e-3f);

    m.frame();  // 0.05
    EXPECT_TRUE(shown(s.runButton));
    m.frame();  // clamped to 0
    EXPECT_EQ(s.runPower->value(), 0.0f);
    EXPECT_FALSE(shown(s.runButton));

    // The Sprint axis is still held at 1, so it is the hidden button that ends the sprint. The bar
    // then gains its usual 0.25, far below the 50 that would show the button again.
    m.frame();  // no sprint without the button: the bar fills again
    EXPECT_FALSE(robot.sprinting());
    EXPECT_FLOAT_EQ(s.runPower->value(), 0.25f);
    EXPECT_FALSE(shown(s.runButton));
    for (const auto& p : s.playerPartical) EXPECT_FALSE(p->active_self());
}

// ---------------------------------------------------------------- controls

TEST(RobotControls, FlightSwapsTheFlyButtonsExceptOnTheFirstLevel) {
    // Level 0 stands for the first level, where the fly button is hidden, and level 2 for the ones
    // with it.
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        Mission m(1, level);
        m.open_level();
        m.close_dialogue();
        MyGameManager& s = m.setup();
        auto& robot = *s.robot[0]->get_component<platform::RobotController>();
        m.frame();
        const bool up_before = shown(s.flyButton);
        EXPECT_EQ(up_before, level != 0);
        EXPECT_FALSE(shown(s.flyButton1));

        // A hidden button cannot be tapped, so on the first level the test calls the controller
        // directly.
        if (level == 0)
            robot.take_off();
        else
            ASSERT_TRUE(m.tap("flyButton"));
        m.frame();
        EXPECT_TRUE(robot.flying());
        for (const auto& p : s.playerFlyPartical) EXPECT_TRUE(p->active_self());
        // Both branches come to false: on level 0 the button was already hidden, and on level 2
        // the landing button has replaced it.
        EXPECT_EQ(shown(s.flyButton), level == 0 ? up_before : false);
        EXPECT_EQ(shown(s.flyButton1), level != 0);

        if (level == 0)
            robot.land();
        else
            ASSERT_TRUE(m.tap("flyButton1"));
        m.frame();
        EXPECT_FALSE(robot.flying());
        for (const auto& p : s.playerFlyPartical) EXPECT_FALSE(p->active_self());
        EXPECT_EQ(shown(s.flyButton), level != 0);
        EXPECT_FALSE(shown(s.flyButton1));
    }
}

TEST(RobotControls, OnTheFirstLevelTheStickSteersOnlyOnceItIsHandedOver) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Mission m(mode, 0);  // the first level: stick and jump button hidden
        MyGameManager& s = m.setup();
        GameObject& body = *s.robot[0];
        // Held from before the level opens, so the robot would walk off the moment it got its
        // controls too early.
        m.engine().input().set_axis("Vertical", 1.0f);
        m.open_level();
        m.run(1.0);
        glm::vec3 at = body.transform().position();
        EXPECT_LT(glm::distance(body.transform().position(), at), 1e-4f);  // the dialogue is up
        m.close_dialogue();
        // The rescue's movement tutorial hands the stick over; in the race the HUD brings
        // it after "2", "3", "Go": no false start either way.
        m.run(mode == 2 ? 3.9 : 1.0);
        EXPECT_LT(glm::distance(body.transform().position(), at), 1e-4f);
        EXPECT_FALSE(shown(s.joystickButton));
        if (mode == 1) {
            ASSERT_TRUE(m.tap("OffTutorial"));
        }
        // Takes the race from 3.9 s to 4.5 s after the dialogue closed, past "Go". In the rescue
        // the tap above has just handed the stick over.
        m.run(0.6);
        EXPECT_TRUE(shown(s.joystickButton));
        EXPECT_TRUE(shown(s.jumpButton));
        EXPECT_GT(glm::distance(body.transform().position(), at), 1.5f);

        GAME_MANAGER::isGameFail = true;  // the fail panel takes the controls away
        // Gives the fail panel two frames to come up before the position is taken, so that the
        // last steps of the walk are not counted.
        m.frames(2);
        at = body.transform().position();
        m.run(0.5);
        EXPECT_LT(glm::distance(body.transform().position(), at), 1e-4f);
    }
}

TEST(RobotControls, AnythingOverTheStickStopsTheRobotAndOverPauseKeepsItFromTaps) {
    Mission m(1, 2);  // no tutorial on this level
    m.open_level();
    m.run(8.0);
    m.close_dialogue();
    MyGameManager& s = m.setup();
    GameObject& body = *s.robot[0];
    m.engine().input().set_axis("Vertical", 1.0f);
    // Lets half a second pass at each call and tells whether the robot covered more than one unit
    // in it, with the stick held forward throughout.
    auto walked = [&] {
        const glm::vec3 at = body.transform().position();
        m.run(0.5);
        return glm::distance(body.transform().position(), at) > 1.0f;
    };
    ASSERT_TRUE(walked());
    for (const char* cover : {"pausePanal", "GameWin", "GameFail", "GameFinish", "ExitPanal",
                              "chatting", "tutorials[4]", "fadePnnel"}) {
        SCOPED_TRACE(cover);
        GameObject& o = m.obj(cover);
        o.set_active(true);
        // The dialogue sits on the objective panel and stays out of sight until that panel is
        // active too.
        if (std::string_view(cover) == "chatting") m.obj("objectivePanel").set_active(true);
        EXPECT_FALSE(walked());
        EXPECT_FALSE(m.tap("PAUSE"));
        // Taking the cover off must set the robot walking again, which shows that the cover was
        // what stopped it.
        o.set_active(false);
        EXPECT_TRUE(walked());
    }
    ASSERT_TRUE(m.tap("PAUSE"));  // the player's own way to the pause panel
    EXPECT_FALSE(walked());
    ASSERT_TRUE(m.tap("RESUME"));
    EXPECT_TRUE(walked());
}

TEST(RobotControls, OnTheFirstLevelTheTutorialHandsOverTheStickAndJump) {
    Mission m(1, 0);
    m.open_level();
    m.close_dialogue();
    MyGameManager& s = m.setup();
    ASSERT_TRUE(s.tutorials[0]->active_self());
    EXPECT_FALSE(shown(s.joystickButton));
    // The tutorial's own button closes it and hands over the stick and the jump button, but not
    // the fly button.
    ASSERT_TRUE(m.tap("OffTutorial"));
    EXPECT_FALSE(s.tutorials[0]->active_self());
    EXPECT_TRUE(shown(s.joystickButton));
    EXPECT_TRUE(shown(s.jumpButton));
    EXPECT_FALSE(shown(s.flyButton));
    ASSERT_TRUE(m.tap("jumpButton"));
    m.run(0.2);
    EXPECT_GT(s.robot[0]->transform().position().y, 0.5f);
}

// The window's fly key holds the "Fly" axis: it takes off and lands through the flight
// button shown, once per press, as taps on the button do.
TEST(RobotControls, TheFlyAxisTakesOffAndLandsOncePerPress) {
    Mission m(1, 2);
    m.open_level();
    m.run(8.0);
    m.close_dialogue();
    m.frame();
    MyGameManager& s = m.setup();
    ASSERT_TRUE(shown(s.flyButton));
    auto* robot = s.robot[0]->get_component<platform::RobotController>();
    ASSERT_TRUE(robot);
    auto& input = m.engine().input();
    // The axis stays at 1 for half a second, many frames long. Acting on every frame with the axis
    // up would land the robot again at once.
    input.set_axis("Fly", 1.0f);
    m.run(0.5);
    EXPECT_TRUE(robot->flying()) << "held, it took off once and stays up";
    EXPECT_TRUE(shown(s.flyButton1));
    // The axis has to be seen at 0 before the next 1 counts as a new press, hence the two frames
    // between.
    input.set_axis("Fly", 0.0f);
    m.frames(2);
    input.set_axis("Fly", 1.0f);
    m.frames(3);
    EXPECT_FALSE(robot->flying());
    input.set_axis("Fly", 0.0f);
}

// ---------------------------------------------------------------- who stops the countdown last

// A bare scene with a countdown and a dialogue controller, in either registration order.
struct Pair {
    // Which of the two components is added first, and so registered first.
    bool dialogue_first;
    // Puts both components on one object instead of two.
    bool same_object;
};

// The stopped countdown must not depend on start order, so the four combinations of order and
// placement are tried.
TEST(CountdownArming, TheDialogueStopsTheCountdownWhicheverStartsFirst) {
    const Pair orders[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const Pair& p : orders) {
        SCOPED_TRACE(::testing::PrintToString(p.dialogue_first) +
                     ::testing::PrintToString(p.same_object));
        testing::TestEngine t;
        TIMER* timer = nullptr;
        t.scene_with([&](platform::Scene& s) {
            GameObject& a = s.create("first");
            // On a shared object b is just another name for a.
            GameObject& b = p.same_object ? a : s.create("second");
            if (p.dialogue_first) {
                a.add_component<dailogs>();
                timer = &b.add_component<TIMER>();
            } else {
                timer = &a.add_component<TIMER>();
                b.add_component<dailogs>();
            }
            timer->play_time = {30};
        });
        EXPECT_FALSE(TIMER::ispause);
        t.run(3.0);
        // Had the countdown been running, these three seconds would have taken it below 30.
        EXPECT_EQ(timer->PT, 30);
    }
}

// Five seconds pass with the full time still on the clock. Closing the dialogue sets the flag to
// true, which lets the countdown run, and one second later one second is gone.
TEST(CountdownArming, OnTheMissionSceneTheCountdownStartsWhenTheDialogueCloses) {
    Mission m(2, 1);
    EXPECT_FALSE(TIMER::ispause);
    m.run(5.0);  // the race opens and the line types
    EXPECT_EQ(m.timer().PT, rr::testing::shipped_levels().race[1].time_limit);
    m.close_dialogue();
    EXPECT_TRUE(TIMER::ispause);
    m.run(1.0);
    EXPECT_EQ(m.timer().PT, rr::testing::shipped_levels().race[1].time_limit - 1);
}

}  // namespace
}  // namespace rr
