// The trigger rules, the parking fill, the switch steps and the cut-scene steps, as
// tables over the rules and the levels.

#include "flow_fixture.hpp"
#include "mission/animation_controller.hpp"
#include "engine/animation.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "engine/timeline.hpp"
#include "kit/waypoint_follower.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"

#include <glm/geometric.hpp>

namespace rr {
namespace {

using platform::GameObject;
using testing::car;
using testing::kPark;
using testing::kSwitch;
using testing::level_child;
using testing::Mission;
using testing::move_to;
using testing::robot;
using testing::shown_obj;

// A solid body of any name, to touch triggers with.
GameObject& body_named(Mission& m, const char* name) {
    // The body starts at (900, 900), far off, so it touches a trigger only once a test moves it
    // there.
    GameObject& o = m.engine().active_scene()->create(name);
    o.transform().set_position({900, 0, 900});
    o.add_component<platform::BoxCollider>().center = {0, 0.5f, 0};
    return o;
}

// Starts a mission at the point where play begins. The order matters: the level is opened, the
// opening line gets 8 seconds to type itself out, and only then is the dialogue closed, which lets
// the countdown run.
Mission opened(int mode, int level) {
    Mission m(mode, level);
    m.open_level();
    m.run(8.0);  // the opening line is typed out
    m.close_dialogue();
    return m;
}

// Each toucher meets the coin twice. The purse starts at 5 rather than 0, so a rule that set the
// balance instead of adding to it would show up.
TEST(CoinRule, PaysTenOnceToTheRobotOrTheCarAndNothingToOthers) {
    struct Case {
        const char* toucher;
        int paid;
    };
    // "CAR" and "car" differ only in case: the player's car is paid and a body with the lower-case
    // name is not, so the rule must tell the two names apart exactly.
    for (const Case& c : {Case{"Robot", 10}, Case{"CAR", 10}, Case{"car", 0}, Case{"Dog", 0}}) {
        SCOPED_TRACE(c.toucher);
        Mission m(1, 2);
        m.open_level();
        m.prefs().set_int("Coins", 5);
        // The robot and the car are the mission's own objects; any other name gets a fresh solid
        // body, which proves that being solid is not enough to be paid.
        GameObject& who = std::string(c.toucher) == "Robot" ? robot(m)
                          : std::string(c.toucher) == "CAR" ? car(m)
                                                            : body_named(m, c.toucher);
        GameObject& coin = shown_obj(m, "Coin");
        move_to(m, who, "Coin", 0.2);
        // Leaving ends the contact, so coming back counts as a new entry. A coin that paid on each
        // entry would bring 5 to 25 here instead of 15.
        who.transform().set_position({800, 0, 800});
        m.run(0.2);
        who.transform().set_position(coin.transform().position());  // and back again
        m.run(0.2);
        EXPECT_EQ(m.prefs().get_int("Coins"), 5 + c.paid);
        // A paid coin hides itself, which is what keeps the second visit from paying; one touched
        // by a stranger stays out for the player.
        EXPECT_EQ(coin.active_self(), c.paid == 0);
    }
}

// Follows one parking zone through a broken-off attempt, a full one and a repeat. The fill gains
// 0.5 a second, so a full one takes 2 seconds of unbroken contact.
TEST(ParkingFill, LeavingFreezesItEnteringRestartsItAndADoneZoneHandsOverOnce) {
    Mission m = opened(1, 6);
    // The robot boards the car first, because taking the wheel is what shows child 1, the parking
    // zone looked up next.
    move_to(m, robot(m), "CAR", kSwitch);
    GameObject& zone = shown_obj(m, "Cube1");
    auto& rules = *zone.get_component<TriggerManager>();
    platform::Image& fill = *m.setup().parkingImage;
    // Read before the car is first moved into the zone, so it is a spot outside it to go back to.
    const glm::vec3 away = car(m).transform().position();

    move_to(m, car(m), "Cube1", 1.0);
    EXPECT_NEAR(fill.fill_amount(), 0.5f, 0.03f);
    car(m).transform().set_position(away);
    m.run(1.0);
    EXPECT_NEAR(fill.fill_amount(), 0.5f, 0.03f);  // frozen where it was
    EXPECT_TRUE(fill.game_object().active_self());
    EXPECT_FALSE(rules.checking);
    car(m).transform().set_position(zone.transform().position());
    // A restarted fill is at about 0.05 after a tenth of a second; one that carried on from where
    // it froze would be at about 0.55.
    m.run(0.1);
    EXPECT_LT(fill.fill_amount(), 0.1f);  // from 0 again
    // This makes 1.9 seconds since the car came back, just short of the full 2; the next 0.2 takes
    // it to 2.1 and over the line. Time from the first visit must not count, or the zone would be
    // done long before.
    m.run(1.8);
    EXPECT_EQ(rules.counter, 0);
    m.run(0.2);
    EXPECT_EQ(rules.counter, 2);
    EXPECT_FALSE(zone.active_self());  // the zone is child 1, hidden when done
    m.run(kSwitch);
    ASSERT_TRUE(robot(m).active_self());

    // Done once: parked in again, it fills but hands over no more.
    zone.set_active(true);
    // The zone was shown again with the car still standing on it. The car is taken out and time is
    // run so that the next move is a real entry.
    car(m).transform().set_position(away);
    m.run(0.2);
    // The first hand-over used the fade panel, so it is hidden by hand: if it is up after the
    // second parking, a second hand-over raised it.
    m.setup().fadePnnel->set_active(false);
    car(m).transform().set_position(zone.transform().position());
    m.run(kPark);
    EXPECT_FALSE(m.setup().fadePnnel->active_self());
    EXPECT_FALSE(rules.is_invoking("CarToRobot"));
    EXPECT_TRUE(robot(m).active_self());
}

// The same zone has two ways to finish: the robot wins on contact, while the car has to stay for
// the parking time first.
TEST(DeliveryZone, TheRobotCompletesAtOnceTheCarAfterTwoSeconds) {
    for (bool by_car : {false, true}) {
        SCOPED_TRACE(by_car);
        Mission m = opened(1, 5);
        // The stored progress equals the level being played, so winning must move it on by one, to
        // 6.
        m.prefs().set_int("levels", 5);
        GameObject& zone = level_child(m, 2);
        // Shown by hand, which skips the pick-up that would otherwise come before the delivery.
        zone.set_active(true);
        if (by_car) {
            move_to(m, car(m), "Cube2", 1.9);
            EXPECT_FALSE(m.outcome().GameWin->active_self());
            // The car is held in place while the fill runs, so the wait cannot be driven through.
            EXPECT_TRUE(car(m).get_component<platform::RigidBody>()->is_kinematic);
            m.run(0.2);
        } else {
            move_to(m, robot(m), "Cube2", 0.05);
            EXPECT_FALSE(zone.active_self());
        }
        EXPECT_TRUE(m.outcome().GameWin->active_self());
        EXPECT_EQ(m.prefs().get_int("levels"), 6);
    }
}

// Pairs each trigger with a toucher it has no rule for, then gives the finish line one it does
// know. What matters is the pair, not the contact alone.
TEST(EntryRules, UnmatchedPairsChangeNothingAndTheFinishKnowsItsRival) {
    // The car at a hospital, a runner at the pick-up point, the robot in a parking zone.
    Mission m = opened(1, 7);
    // These children are shown early so that their triggers can be touched; a hidden one would
    // pass the checks without testing any rule.
    for (int k : {3, 4, 7, 8}) level_child(m, k).set_active(true);
    m.prefs().set_int("Coins", 0);
    move_to(m, car(m), "H1", 0.2);
    move_to(m, body_named(m, "car"), "Cube3", 0.2);
    level_child(m, 1).set_active(true);
    move_to(m, robot(m), "Cube1", 0.2);
    EXPECT_TRUE(shown_obj(m, "H1").active_self());
    EXPECT_TRUE(level_child(m, 4).active_self());
    EXPECT_FALSE(m.setup().fadePnnel->active_self());
    EXPECT_FALSE(m.dialogue().chatting->active_self());
    EXPECT_FALSE(GAME_MANAGER::isGameFail);

    // In the race, child 2 of the level root reaching the finish before the player loses the
    // mission.
    Mission race(2, 3);
    race.open_level();
    move_to(race, race.setup().levels2[3]->child(2), "finish", 0.1);
    EXPECT_TRUE(race.outcome().GameFail->active_self());
}

// Walks the two hospitals in order: H1 opens child 8, where H2 is met, and H2 opens child 2. Each
// closes its own stop, so neither can be entered again.
TEST(Hospitals, H1ThenH2EachShowTheirMessageAndChildAndHideThemselvesAndTheirBuilding) {
    Mission m = opened(1, 7);
    level_child(m, 7).set_active(true);  // as the pick-up shows it
    GameObject& h1 = shown_obj(m, "H1");
    move_to(m, robot(m), "H1", 0.1);
    EXPECT_EQ(m.dialogue_text(), "No free room available. Move Boy to other Hospital.");
    EXPECT_TRUE(m.dialogue().chatting->active_self());
    EXPECT_FALSE(h1.active_self());
    EXPECT_FALSE(h1.parent()->active_self());
    EXPECT_TRUE(level_child(m, 8).active_self());
    // Child 2 has to stay hidden until H2 has been visited too, otherwise the second hospital
    // could be skipped.
    EXPECT_FALSE(level_child(m, 2).active_self());
    ASSERT_TRUE(m.tap("offPanal"));
    // ispause reads the other way round from its name: it is true while the countdown runs and
    // false once it has stopped.
    EXPECT_TRUE(TIMER::ispause);  // a later close leaves the clock running

    GameObject& h2 = shown_obj(m, "H2");
    move_to(m, robot(m), "H2", 0.1);
    EXPECT_EQ(m.dialogue_text(), "Doctor not available. Move Boy to other Hospital.");
    EXPECT_FALSE(h2.active_self());
    EXPECT_FALSE(level_child(m, 8).active_self());
    EXPECT_TRUE(level_child(m, 2).active_self());
}

// ---------------------------------------------------------------- switch steps

TEST(Boarding, TheFirstTouchTakesTheWheelAndLaterOnesLoadThePassenger) {
    // The same trigger does two jobs. Its first touch schedules CTR, which puts the player in the
    // car; each later touch schedules AnimalInCar, which shows the passenger there.
    Mission m = opened(1, 1);
    auto& rules = *m.setup().PickUpCarCollider->get_component<TriggerManager>();
    for (int touch = 1; touch <= 3; ++touch) {
        SCOPED_TRACE(touch);
        // Puts back what the previous touch changed: the passenger is hidden, the trigger shown
        // and the robot active again. The robot then spends a tenth of a second far away, so that
        // the move to the car is a new entry.
        m.setup().animalPickByCar[1]->set_active(false);
        m.setup().PickUpCarCollider->set_active(true);
        robot(m).set_active(true);
        robot(m).transform().set_position({500, 0, 500});
        m.run(0.1);
        move_to(m, robot(m), "CAR", 0.1);
        // Checked while the step is still pending, a tenth of a second after the touch; its
        // effects are checked after the full switch time below.
        EXPECT_TRUE(rules.is_invoking(touch == 1 ? "CTR" : "AnimalInCar"));
        EXPECT_FALSE(rules.is_invoking(touch == 1 ? "AnimalInCar" : "CTR"));
        m.run(kSwitch);
        EXPECT_EQ(m.setup().animalPickByCar[1]->active_self(), touch > 1);
        EXPECT_FALSE(robot(m).active_self());
    }
}

// Calls the steps directly, with no touch or delay, so that their effect on the level's children
// can be checked on all ten levels.
TEST(SwitchSteps, TakingTheWheelShowsChild1AndOnLevel3Child3LoadingShowsChild2) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        Mission m(1, level);
        auto& rules = *m.setup().PickUpCarCollider->get_component<TriggerManager>();
        // Hidden first, so that a child found showing afterwards was shown by the step under test.
        for (int k : {1, 2, 3}) level_child(m, k).set_active(false);
        const glm::vec3 at = car(m).transform().position();
        rules.CTR();
        EXPECT_TRUE(level_child(m, 1).active_self());
        EXPECT_EQ(level_child(m, 3).active_self(), level == 3);
        EXPECT_FALSE(level_child(m, 2).active_self());
        rules.AnimalInCar();
        EXPECT_TRUE(level_child(m, 2).active_self());
        EXPECT_EQ(car(m).transform().position(), at);  // the car stays where it stands
    }
}

// Two parking places, one at the origin and one far from it, show that the robot's place comes
// from the level's marker and not from an offset to the car.
TEST(SwitchSteps, LeavingTheCarPutsTheRobotOnTheLevelsMarkerWhereverTheCarIs) {
    for (glm::vec3 parked : {glm::vec3(0, 0, 0), glm::vec3(-250, 3, 77)}) {
        Mission m(3, 6);
        car(m).transform().set_position(parked);
        m.setup().PickUpCarCollider->get_component<TriggerManager>()->CarToRobot();
        const GameObject& spot = *m.setup().RoboPositions[6];
        EXPECT_LT(glm::distance(robot(m).transform().position(), spot.transform().position()),
                  1e-3f);
        EXPECT_EQ(car(m).transform().position(), parked);
        EXPECT_TRUE(level_child(m, 4).active_self());
    }
}

// A pick-up hides its own trigger at the first contact, yet its delayed steps must still arrive.
// If hiding the object cancelled them, the fade would stay up and the car would stay frozen.
TEST(SwitchSteps, StepsStillRunAfterTheirTriggerWasHidden) {
    Mission m = opened(1, 2);
    GameObject& pick = shown_obj(m, "Cube3");
    move_to(m, robot(m), "Cube3", 0.1);
    ASSERT_FALSE(pick.active_self());
    m.run(2.5);
    EXPECT_TRUE(m.setup().animalPickByRobot[2]->active_self());
    // About 5.2 seconds after the contact the whole sequence is over: the fade is gone and the car
    // can move again.
    m.run(2.6);
    EXPECT_FALSE(m.setup().fadePnnel->active_self());
    EXPECT_FALSE(car(m).get_component<platform::RigidBody>()->is_kinematic);
}

struct PickCase {
    // One row of the pick-up table. Children that are in neither list are not checked.
    int level;
    std::vector<int> shown, hidden;  // children of the level root
    bool boarding;                   // the boarding trigger shown again
    bool carried;                    // the robot's passenger shown
    // Most rows are for mode 1, so only the others name their mode.
    int mode = 1;
};

// Level 0 has a row for each mode because its result differs: mode 1 keeps child 8, mode 3 keeps
// child 3, and mode 2 hides none of the three and shows no passenger. Level 8 is left out, as its
// pick-up is a chain with a test of its own.
TEST(RoboPick, EachLevelChangesItsOwnChildren) {
    const PickCase cases[] = {
        {0, {8}, {3, 4}, true, true},       {0, {3}, {4, 8}, true, true, 3},
        {0, {3, 4, 8}, {}, true, false, 2}, {1, {}, {3, 4}, true, true},
        {2, {2}, {3, 4}, true, true},       {3, {2}, {3, 4}, true, true},
        {4, {2}, {4, 8}, false, true},      {5, {2}, {3, 4}, false, true},
        {6, {}, {3, 4}, true, true},        {7, {7}, {3, 4}, false, true},
        {9, {}, {3, 4}, true, true},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " mode " << c.mode);
        Mission m(c.mode, c.level);
        MyGameManager& s = m.setup();
        // Children 2 and 7 start hidden, so a row that lists them as shown proves that the step
        // shows them. The others start shown, so listing them as shown means the step must leave
        // them alone.
        for (int k = 1; k < 13; ++k) level_child(m, k).set_active(k != 2 && k != 7);
        for (int k = 1; k < 13; ++k)
            if (GameObject* mark = platform::minimap_marker_of(level_child(m, k)))
                mark->set_active(true);
        // The boarding trigger starts hidden and the parking image shown, each the opposite of
        // what the step should leave behind where it acts on them.
        s.PickUpCarCollider->set_active(false);
        m.setup().parkingImage->game_object().set_active(true);
        m.setup().PickUpCarCollider->get_component<TriggerManager>()->RoboPick();
        for (int k : c.shown) EXPECT_TRUE(level_child(m, k).active_self()) << "child " << k;
        for (int k : c.hidden) EXPECT_FALSE(level_child(m, k).active_self()) << "child " << k;
        EXPECT_EQ(s.PickUpCarCollider->active_self(), c.boarding);
        // Mode 3 keeps its passengers in a separate list, indexed by level in the same way.
        GameObject* on_robot =
            (c.mode == 3 ? s.RealAnimalpickByRobot : s.animalPickByRobot)[c.level].get();
        EXPECT_EQ(on_robot->active_self(), c.carried);
        EXPECT_TRUE(s.Container->active_self());
        if (c.level == 2 || c.level == 3) {
            EXPECT_FALSE(m.setup().parkingImage->game_object().active_self());
        }
        GameObject* mark = platform::minimap_marker_of(level_child(m, 4));
        ASSERT_NE(mark, nullptr);
        // The marker has an active flag of its own. At levels 2, 3, 4 and 7 child 4 itself is
        // hidden while its marker's flag stays on; on the other mode 1 levels both go off.
        EXPECT_EQ(mark->active_self(),
                  c.level == 2 || c.level == 3 || c.level == 4 || c.level == 7 || c.mode == 2);
    }
}

// The counter picks the step of the chain and stops at 2. The calls therefore leave 1, 2, 2, 2,
// and the fourth repeats the third instead of running past the end.
TEST(RoboPick, TheThreeVictimChainRepeatsItsThirdStepAndStartsOverOnEveryPlay) {
    struct Row {
        int counter_after;
        // An index into animalPickByRobot, used in both modes: unlike the other levels' pick-ups,
        // the chain does not change lists in mode 3.
        int carried;
        std::vector<int> hidden, shown;
    };
    const Row rows[] = {
        {1, 8, {3, 6}, {11}},
        {2, 10, {4, 7}, {12}},
        {2, 11, {5, 8}, {2}},
        {2, 11, {5, 8}, {2}},
    };
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        // The last argument holds back the loading of the scene, so that the stale counter can be
        // set before load() runs.
        Mission m(play == 0 ? 1 : 3, 8, 60.0, {}, false);
        // The counter is static and outlives a mission, so without a reset at loading a second
        // play would begin at the third victim.
        TriggerManager::level9Counter = 2;  // left over from an earlier play in this run
        m.load();
        EXPECT_EQ(TriggerManager::level9Counter, 0);
        auto& rules = *m.setup().PickUpCarCollider->get_component<TriggerManager>();
        m.setup().PickUpCarCollider->set_active(false);
        for (const Row& r : rows) {
            // Every child is shown and every passenger hidden before each call, so that whatever
            // is hidden or carried afterwards is the work of this call and not of an earlier row.
            for (int k = 1; k < 13; ++k) level_child(m, k).set_active(true);
            for (auto& o : m.setup().animalPickByRobot) o->set_active(false);
            rules.RoboPick();
            EXPECT_EQ(TriggerManager::level9Counter, r.counter_after);
            EXPECT_TRUE(m.setup().animalPickByRobot[r.carried]->active_self());
            for (int k : r.hidden) EXPECT_FALSE(level_child(m, k).active_self()) << k;
            for (int k : r.shown) EXPECT_TRUE(level_child(m, k).active_self()) << k;
            EXPECT_FALSE(m.setup().PickUpCarCollider->active_self());
        }
    }
}

// The doctors are the links between the pick-ups of the chain. The first pick-up opens child 11,
// where D1 opens 4 and 7; the second hides those and opens 12, where D2 opens 5 and 8; the third
// hides those and opens child 2.
TEST(Doctors, EachSendsTheRobotToTheNextChild) {
    Mission m = opened(1, 8);
    // Sets up by hand what the first pick-up leaves: passenger 8 on the robot and child 11
    // showing.
    m.setup().animalPickByRobot[8]->set_active(true);
    level_child(m, 11).set_active(true);
    move_to(m, robot(m), "D1", 0.1);
    EXPECT_EQ(m.dialogue_text(), "Go and Rescue the Baby Girl.");
    EXPECT_FALSE(m.setup().animalPickByRobot[8]->active_self());
    EXPECT_FALSE(level_child(m, 11).active_self());
    EXPECT_TRUE(level_child(m, 4).active_self());
    EXPECT_TRUE(level_child(m, 7).active_self());
    m.setup().animalPickByRobot[10]->set_active(true);
    level_child(m, 12).set_active(true);
    move_to(m, robot(m), "D2", 0.1);
    EXPECT_EQ(m.dialogue_text(), "Go and Rescue the Baby Boy.");
    EXPECT_FALSE(m.setup().animalPickByRobot[10]->active_self());
    EXPECT_TRUE(level_child(m, 5).active_self());
    EXPECT_TRUE(level_child(m, 8).active_self());
}

// ---------------------------------------------------------------- cut-scenes

struct EndCase {
    int level;
    std::vector<int> shown, hidden;
    // Whether the end step puts the car on the level's entry in carPositions; where false, the car
    // must stay where it was.
    bool car_placed;
    bool own_only;  // hides its own object, not the cut-scene's group
};

// Lets each level's cut-scene play to its end and checks what its last step opens. The checks sit
// a tenth of a second either side of the end, so a step that comes early or late fails.
TEST(CutScene, EachEndStepOpensItsLevel) {
    const EndCase cases[] = {
        {0, {3, 4}, {7}, false, false}, {1, {3, 4}, {7}, false, false},
        {2, {4}, {}, false, true},      {3, {3}, {}, true, false},
        {4, {3}, {}, true, false},      {5, {3, 4}, {}, false, false},
        {6, {3}, {}, true, false},      {7, {3, 4}, {}, false, false},
        {8, {3, 6}, {}, false, false},  {9, {}, {}, true, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.level);
        Mission m(1, c.level);
        MyGameManager& s = m.setup();
        auto* director = m.engine().find_object_of_type<AnimationController>();
        ASSERT_NE(director, nullptr);
        GameObject& own = director->game_object();
        GameObject* group = own.parent();
        // Moved well away from its marker, so that standing exactly on it afterwards can only come
        // from the end step.
        car(m).transform().set_position({700, 0, 700});
        m.run(scenes::gameplay::kCutSceneSeconds - 0.1);
        EXPECT_FALSE(s.objectivePanel->active_self());
        m.run(0.2);
        EXPECT_TRUE(s.objectivePanel->active_self());
        EXPECT_EQ(dailogs::i, 1);
        for (int k : c.shown) EXPECT_TRUE(level_child(m, k).active_self()) << k;
        for (int k : c.hidden) EXPECT_FALSE(level_child(m, k).active_self()) << k;
        EXPECT_EQ(car(m).transform().position() == s.carPositions[c.level]->transform().position(),
                  c.car_placed);
        // This holds whether the step hid its own object or the group above it; the group's own
        // flag, checked next, tells the two apart.
        EXPECT_FALSE(own.active_in_hierarchy());
        EXPECT_EQ(group->active_self(), c.own_only);
        if (c.level == 1) {
            EXPECT_TRUE(s.flyButton->active_self());
        }
        if (c.level == 1 || c.level == 5) {  // the pick-up point's marker starts hidden there
            EXPECT_TRUE(platform::minimap_marker_of(level_child(m, 4))->active_self());
        }
    }
}

// Level4 serves the level with index 3. Mode 1 shows child 3, mode 3 shows child 8 and mode 2
// neither, but the panel, the car and the hidden group are the same in all three.
TEST(CutScene, Level4InTheRaceModePlacesTheCarAndOpensButShowsNoChild) {
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        Mission m(mode, 3);
        GameObject& group = m.setup().levels[3]->child(9);
        auto& director = *group.child(1).get_component<AnimationController>();
        // Both candidates start hidden, so the mode's choice is visible and an extra child would
        // be noticed.
        for (int k : {3, 8}) level_child(m, k).set_active(false);
        director.Level4();
        EXPECT_TRUE(m.setup().objectivePanel->active_self());
        EXPECT_EQ(car(m).transform().position(), m.setup().carPositions[3]->transform().position());
        EXPECT_FALSE(group.active_self());
        EXPECT_EQ(level_child(m, 3).active_self(), mode == 1);
        EXPECT_EQ(level_child(m, 8).active_self(), mode == 3);
    }
}

// Looks at three cut-scenes part way through, in modes 1 and 3, where the mode decides which
// figure moves or how it lies.
TEST(CutScene, MidSceneStepsSetFiguresWalkingAndTheCatIsSwappedAfterAPause) {
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        {
            Mission m(mode, 3);
            GameObject& g = m.setup().levels[3]->child(9);
            m.run(1.1);
            EXPECT_TRUE(g.child(0).get_component<platform::WaypointFollower>()->enabled());
            EXPECT_EQ(g.child(0).get_component<platform::Animator>()->current_state(), "Walk");
            EXPECT_EQ(g.child(2).get_component<platform::Animator>()->current_state(),
                      mode == 3 ? "4LegsDeath" : "Idle");
        }
        {
            Mission m(mode, 4);
            GameObject& g = m.setup().levels[4]->child(9);
            // A pose the scene would not otherwise be known to have: mode 3 must replace it with
            // "Idle", while mode 1 must leave this figure alone.
            g.child(4).get_component<platform::Animator>()->play("Sit");
            m.run(1.1);
            // This figure's state is spelled "walk", while the one at level 3 uses "Walk"; the
            // names are compared exactly.
            EXPECT_EQ(g.child(2).get_component<platform::Animator>()->current_state(), "walk");
            EXPECT_TRUE(g.child(2).get_component<platform::WaypointFollower>()->enabled());
            EXPECT_EQ(g.child(1).get_component<platform::WaypointFollower>()->enabled(), mode == 1);
            EXPECT_EQ(g.child(4).get_component<platform::WaypointFollower>()->enabled(), mode == 3);
            EXPECT_EQ(g.child(4).get_component<platform::Animator>()->current_state(),
                      mode == 3 ? "Idle" : "Sit");
        }
        {
            Mission m(mode, 1);
            GameObject& g = m.setup().levels[1]->child(7);
            // The swap falls between 1.85 and 1.95 seconds: child 1 still stands at the first
            // check, and child 2 has taken its place at the second.
            m.run(1.85);
            EXPECT_TRUE(g.child(1).active_self());
            m.run(0.1);
            EXPECT_FALSE(g.child(1).active_self());
            EXPECT_TRUE(g.child(2).active_self());
        }
    }
}

// A cue without a target is sent to the track's own object. An unanswered message is reported as
// an error but must not stop the cues after it.
TEST(Timeline, ACueNobodyTakesIsLoggedAndTheRestStillRun) {
    testing::TestEngine t;
    int heard = 0;
    platform::Scene& s = t.scene_with([&heard](platform::Scene& sc) {
        GameObject& o = sc.create("Track");
        auto& track = o.add_component<platform::Timeline>();
        track.cues = {{0.5, nullptr, "Nobody"}, {1.0, nullptr, "Ping"}};
        o.add_component<platform::Timeline>();  // an empty track does nothing
        struct Ear : platform::Component {
            int* n;
            explicit Ear(int* c) : n(c) {
                on_message("Ping", [this] { ++*n; });
            }
        };
        o.add_component<Ear>(&heard);
    });
    (void)s;
    // Passes the cue at 0.5 but not the one at 1.0, so the error is there while nothing has been
    // heard yet.
    t.run(0.9);
    EXPECT_TRUE(t.logged_error("nothing on \"Track\" takes \"Nobody\""));
    EXPECT_EQ(heard, 0);
    t.engine().find("Track")->set_active(false);  // hidden, the track plays on
    t.run(0.2);
    EXPECT_EQ(heard, 1);
}

// A target that was set and then destroyed must not be treated like one that was never set:
// falling back to the track would deliver the message to the wrong object.
TEST(Timeline, ACueWhoseTargetIsGoneIsLoggedNotSentToTheTrack) {
    testing::TestEngine t;
    int heard = 0;
    struct Ear : platform::Component {
        int* n;
        explicit Ear(int* c) : n(c) {
            on_message("Ping", [this] { ++*n; });
        }
    };
    t.scene_with([&heard](platform::Scene& sc) {
        GameObject& gone = sc.create("Gone");
        GameObject& o = sc.create("Track");
        o.add_component<Ear>(&heard);  // would hear it if the cue fell back to the track
        o.add_component<platform::Timeline>().cues = {{0.5, &gone, "Ping"}};
    });
    // Destroyed before the cue is due at 0.5 seconds, so the track still holds a target that no
    // longer exists when it fires.
    t.engine().destroy_immediate(*t.engine().find("Gone"));
    t.run(0.6);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(t.logged_error("the target of \"Ping\" is gone"));
}

// ---------------------------------------------------------------- the car

TEST(CarDriving, DrivesOnlyWithItsStickUpAndUncoveredAndStandsStillWhileFrozen) {
    Mission m = opened(1, 0);
    ASSERT_TRUE(m.tap("OffTutorial"));
    auto& body = *car(m).get_component<platform::RigidBody>();
    // The throttle stays down through all the stages below, so each time the car stands still the
    // cause is the state being tested and not a released stick.
    m.engine().input().set_axis("Vertical", 1.0f);
    glm::vec3 at = car(m).transform().position();
    m.run(1.0);
    EXPECT_EQ(car(m).transform().position(), at);  // the robot is driving, not the car
    // Showing the driving controls by hand is enough to let the car move; no boarding step is
    // needed.
    m.setup().carObjects[2]->set_active(true);
    m.run(1.0);
    glm::vec3 moved = car(m).transform().position();
    EXPECT_GT(glm::distance(moved, at), 2.0f);
    // Frozen in the middle of a drive, the car must keep its exact position, without even coasting
    // on.
    body.is_kinematic = true;
    m.run(1.0);
    EXPECT_EQ(car(m).transform().position(), moved);
    body.is_kinematic = false;

    // The fail panel leaves the driving controls shown, but over them: the car stops.
    GAME_MANAGER::isGameFail = true;
    // The flag alone is set above; this frame lets the game react to it and raise the panel.
    m.frame();
    ASSERT_TRUE(m.obj("GameFail").active_self());
    EXPECT_TRUE(m.setup().carObjects[2]->active_in_hierarchy());
    m.run(1.0);  // brakes to a stop
    at = car(m).transform().position();
    m.run(1.0);
    EXPECT_EQ(car(m).transform().position(), at);
    m.engine().input().set_axis("Vertical", 0.0f);
}

}  // namespace
}  // namespace rr
