// Every one of the thirty missions played to its end with the moves a player makes, and
// the first rescue followed step by step.

#include "flow_fixture.hpp"
#include "engine/animation.hpp"
#include "kit/minimap.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"

#include <glm/geometric.hpp>

#include <cmath>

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

const char* unlock_key(int mode) {
    return mode == 1 ? "levels" : (mode == 2 ? "levels2" : "levels3");
}

bool active(Mission& m, std::string_view name) {
    return m.obj(name).active_in_hierarchy();
}

void close_message(Mission& m) {
    ASSERT_TRUE(m.tap("offPanal"));
}

// Names of the shown markers under `o` that still point the player to a victim.
void victim_markers(const GameObject& o, std::vector<std::string>& out) {
    if (!o.active_in_hierarchy()) return;
    if (auto* mark = o.get_component<platform::MinimapMarker>())
        if (mark->label == "victim" || mark->label == "child") out.push_back(o.parent()->name());
    for (const auto& c : o.children()) victim_markers(*c, out);
}

// The rescue of level `level`, as docs/levels.md tells the player to play it.
void play_rescue(Mission& m, int level) {
    move_to(m, robot(m), "CAR", kSwitch);          // takes the wheel
    move_to(m, car(m), "Cube1", kPark + kSwitch);  // parks, and is back on foot
    if (level == 8) {
        for (const char* doctor : {"D1", "D2", static_cast<const char*>(nullptr)}) {
            move_to(m, robot(m), "Cube3", kSwitch);
            if (!doctor) break;
            move_to(m, robot(m), doctor, 0.1);
            close_message(m);
        }
        move_to(m, robot(m), "Cube2", 0.1);
        return;
    }
    move_to(m, robot(m), "Cube3", kSwitch);
    switch (level) {
        case 4:
            move_to(m, robot(m), "H1", 0.1);
            close_message(m);
            move_to(m, robot(m), "Cube2", 0.1);
            break;
        case 5:
            move_to(m, robot(m), "Cube2", 0.1);
            break;
        case 7:
            move_to(m, robot(m), "H1", 0.1);
            close_message(m);
            move_to(m, robot(m), "H2", 0.1);
            close_message(m);
            move_to(m, robot(m), "Cube2", 0.1);
            break;
        default:
            move_to(m, robot(m), "CAR", kSwitch);  // the victim rides along
            move_to(m, car(m), "Cube2", kPark);
            break;
    }
}

TEST(PlayThrough, EveryRescueOfBothModesCanBeWonInTime) {
    for (int mode : {1, 3}) {
        for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
            SCOPED_TRACE(::testing::PrintToString(mode) + " level " +
                         ::testing::PrintToString(level));
            Mission m(mode, level, 30.0);
            m.prefs().set_int(unlock_key(mode), level);
            m.open_level();
            m.close_dialogue();
            const int limit = m.timer().PT;
            play_rescue(m, level);
            const char* panel = level == 9 ? "GameFinish" : "GameWin";
            EXPECT_TRUE(active(m, panel));
            EXPECT_FALSE(active(m, "GameFail"));
            EXPECT_EQ(m.prefs().get_int("Clevels"), level == 9 ? 0 : level + 1);
            EXPECT_GT(m.timer().PT, limit / 2);  // with time to spare
            // Everyone is rescued: the minimap points to no victim any more.
            std::vector<std::string> left;
            victim_markers(*m.setup().levels[level], left);
            EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
        }
    }
}

TEST(PlayThrough, EveryRaceIsWonAtTheFinishAndLostToTheRunner) {
    for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        {
            Mission m(2, level, 30.0);
            m.prefs().set_int("levels2", level);
            m.open_level();
            m.close_dialogue();
            m.run(4.5);  // "Go"
            move_to(m, robot(m), "finish", 2.9);
            EXPECT_FALSE(active(m, "GameWin"));  // three seconds of fanfare first
            EXPECT_TRUE(active(m, "sound"));
            EXPECT_FALSE(m.dialogue().UI->active_self());
            m.run(0.2);
            EXPECT_TRUE(active(m, level == 9 ? "GameFinish" : "GameWin"));
            EXPECT_EQ(m.prefs().get_int("levels2"), level == 9 ? 9 : level + 1);
        }
        {
            Mission m(2, level, 30.0);
            m.open_level();
            m.close_dialogue();
            for (int s = 0; s < 500 && !active(m, "GameFail"); ++s) m.run(1.0);
            EXPECT_TRUE(active(m, "GameFail"));
            // The first race's runner only jogs: there the clock wins; elsewhere the runner.
            if (level == 0)
                EXPECT_EQ(m.timer().PT, 0);
            else
                EXPECT_GT(m.timer().PT, 0);
        }
    }
}

// ---------------------------------------------------------------- races on the stick

enum class Pace { walk, sprint, fly };

// Race `level` run straight at the finish on the stick alone, at one pace, from "Go" on;
// true when it is won.
bool race_on_the_stick(int level, Pace pace) {
    Mission m(2, level, 25.0);
    m.prefs().set_int("levels2", level);
    m.open_level();
    m.close_dialogue();
    m.run(4.0);  // "Go": the controls come up
    if (pace == Pace::fly && !m.tap("flyButton")) return false;
    // The stick steers against the robot camera's heading, which looks along +z.
    const glm::vec3 from = robot(m).transform().position();
    const glm::vec3 to = m.setup().levels2[level]->find_child("finish")->transform().position();
    const float heading = std::atan2(to.x - from.x, to.z - from.z);
    auto& input = m.engine().input();
    input.set_axis("Horizontal", std::sin(heading));
    input.set_axis("Vertical", std::cos(heading));
    input.set_axis("Sprint", pace == Pace::sprint ? 1.0f : 0.0f);
    for (int s = 0;
         s < 400 && !active(m, "GameFail") && !active(m, "GameWin") && !active(m, "GameFinish");
         ++s)
        m.run(1.0);
    return active(m, level == 9 ? "GameFinish" : "GameWin") && !active(m, "GameFail");
}

TEST(PlayThrough, FromTheFourthRaceOnWalkingLosesAndSprintingOrFlyingWins) {
    for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        // The first three races can still be walked; the first one has no wings.
        EXPECT_EQ(race_on_the_stick(level, Pace::walk), level < 3);
        EXPECT_TRUE(race_on_the_stick(level, Pace::sprint));
        if (level > 0) {
            EXPECT_TRUE(race_on_the_stick(level, Pace::fly));
        }
    }
}

// ---------------------------------------------------------------- victims

// Figures standing within a few metres of `at`, the robot's own looks aside.
int figures_at(Mission& m, glm::vec3 at) {
    int n = 0;
    m.engine().active_scene()->for_each_object([&](GameObject& o) {
        if (!o.active_in_hierarchy() || !o.get_component<platform::Animator>()) return;
        for (const GameObject* p = &o; p; p = p->parent())
            if (p == &robot(m)) return;
        if (glm::distance(o.transform().position(), at) < 3.0f) ++n;
    });
    return n;
}

TEST(Victims, EachWaitsAtItsSpotUntilThePickUpTakesItAway) {
    for (int mode : {1, 3}) {
        for (int level = 0; level < scenes::gameplay::kLevelCount; ++level) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " level " << level);
            Mission m(mode, level, 30.0);
            m.open_level();
            m.close_dialogue();
            move_to(m, robot(m), "CAR", kSwitch);
            move_to(m, car(m), "Cube1", kPark + kSwitch);  // back on foot, the pick-up ahead
            std::vector<glm::vec3> spots = {rr::testing::shipped_levels().rescue[level].victim};
            if (level == 8)  // the boy, then the two babies the doctors send the robot to
                spots = {level_child(m, 6).transform().position(),
                         level_child(m, 7).transform().position(),
                         level_child(m, 8).transform().position()};
            const char* doctors[] = {nullptr, "D1", "D2"};
            for (std::size_t k = 0; k < spots.size(); ++k) {
                SCOPED_TRACE(k);
                if (doctors[k]) {
                    move_to(m, robot(m), doctors[k], 0.1);
                    close_message(m);
                }
                EXPECT_GE(figures_at(m, spots[k]), 1);
                move_to(m, robot(m), "Cube3", kSwitch);
                EXPECT_EQ(figures_at(m, spots[k]), 0);
            }
        }
    }
}

// ---------------------------------------------------------------- the first rescue

struct Shown {
    const char* what;
    std::function<GameObject&(Mission&)> obj;
    bool shown;
};

void expect_all(Mission& m, std::initializer_list<Shown> list) {
    for (const Shown& s : list) EXPECT_EQ(s.obj(m).active_self(), s.shown) << s.what;
}

TEST(FirstRescue, EachStepHandsOverBehindTheFade) {
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        Mission m(mode, 0, 60.0);
        MyGameManager& s = m.setup();
        auto& map = *s.miniMap->get_component<platform::Minimap>();
        auto& body = *car(m).get_component<platform::RigidBody>();
        m.open_level();
        m.close_dialogue();

        // First touch of the car: control passes to it at 2.5 s; the fade ends at 5 s.
        GameObject& boarding = *s.PickUpCarCollider;
        auto& boarding_rules = *boarding.get_component<TriggerManager>();
        m.log().mark();
        move_to(m, robot(m), "CAR", 0.1);
        EXPECT_TRUE(m.log().contains("touch", m.log().mark_index()));
        EXPECT_FALSE(boarding.active_self());
        EXPECT_EQ(boarding_rules.roboDrivingCheck, 1);
        EXPECT_TRUE(s.fadePnnel->active_self());
        m.run(2.3);
        EXPECT_TRUE(robot(m).active_self());
        m.run(0.2);
        EXPECT_FALSE(robot(m).active_self());
        EXPECT_TRUE(s.carObjects[1]->active_self());
        EXPECT_TRUE(s.carObjects[2]->active_self());
        EXPECT_TRUE(level_child(m, 1).active_self());
        EXPECT_EQ(map.target.get(), &car(m));
        m.run(2.4);
        EXPECT_TRUE(s.fadePnnel->active_self());
        m.run(0.2);
        EXPECT_FALSE(s.fadePnnel->active_self());
        EXPECT_FALSE(body.is_kinematic);

        // Parking in "Cube1": frozen at once, back on foot 2 s + 2.5 s later.
        const int coins = m.prefs().get_int("Coins");
        move_to(m, car(m), "Cube1", 0.1);
        EXPECT_TRUE(body.is_kinematic);
        EXPECT_EQ(m.prefs().get_int("Coins"), coins + 10);  // the coin on the parking spot
        m.run(kPark);
        EXPECT_FALSE(level_child(m, 1).active_self());
        EXPECT_FALSE(s.parkingImage->game_object().active_self());
        EXPECT_TRUE(s.fadePnnel->active_self());
        m.run(2.5);
        EXPECT_TRUE(robot(m).active_self());
        EXPECT_FALSE(s.carObjects[1]->active_self());
        EXPECT_LT(glm::distance(robot(m).transform().position(),
                                s.RoboPositions[0]->transform().position()),
                  1e-3f);
        EXPECT_EQ(map.target.get(), &robot(m));
        EXPECT_TRUE(level_child(m, 4).active_self());
        m.run(2.7);

        // The pick-up point: the victim rides on the robot, the car can be boarded again.
        move_to(m, robot(m), "Cube3", 0.1);
        EXPECT_FALSE(level_child(m, 4).active_self());
        EXPECT_EQ(m.prefs().get_int("Coins"), coins + 20);
        m.run(2.5);
        expect_all(
            m,
            {
                {"Container", [](Mission& x) -> GameObject& { return *x.setup().Container; }, true},
                {"on the robot (people)",
                 [](Mission& x) -> GameObject& { return *x.setup().animalPickByRobot[0]; },
                 mode == 1},
                {"on the robot (animals)",
                 [](Mission& x) -> GameObject& { return *x.setup().RealAnimalpickByRobot[0]; },
                 mode == 3},
                {"child 3", [](Mission& x) -> GameObject& { return level_child(x, 3); }, mode != 1},
                {"child 8", [](Mission& x) -> GameObject& { return level_child(x, 8); }, mode != 3},
                {"boarding", [](Mission& x) -> GameObject& { return *x.setup().PickUpCarCollider; },
                 true},
            });
        m.run(2.7);

        // A later touch loads the victim into the car.
        move_to(m, robot(m), "CAR", 2.6);
        EXPECT_TRUE(s.animalPickByCar[0]->active_self());
        EXPECT_TRUE(level_child(m, 2).active_self());
        EXPECT_FALSE(robot(m).active_self());
        EXPECT_FALSE(boarding.active_self());
        EXPECT_EQ(boarding_rules.roboDrivingCheck, 1);
        m.run(2.7);

        // Two seconds in the delivery zone.
        move_to(m, car(m), "Cube2", 1.8);
        EXPECT_FALSE(m.outcome().GameWin->active_self());
        m.run(0.4);
        EXPECT_TRUE(active(m, "GameWin"));
        EXPECT_EQ(m.prefs().get_int(unlock_key(mode)), 1);
        EXPECT_EQ(m.prefs().get_int("Clevels"), 1);
    }
}

}  // namespace
}  // namespace rr
