// Seeing the world from the console: `where`, `map`, the objective line of `look`, the
// axes, and the build list, against the "Field" scene of known positions.

#include "app/world_view.hpp"
#include "app/axes.hpp"
#include "engine/engine.hpp"
#include "kit/follow_cameras.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "kit/robot_controller.hpp"
#include "test_scenes.hpp"

#include <gmock/gmock.h>

namespace rr::app::testing {
namespace {

using platform::GameObject;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// Starts its tests in the Field scene with the robot on foot. Expected distances and bearings
// follow from the positions set in build_field().
class WorldView : public HostTest {
  protected:
    void SetUp() override {
        // The base sets up the data folder first, because play() starts the host on demand and the
        // host needs that folder.
        HostTest::SetUp();
        ASSERT_EQ(play("load Field"), 0) << err_.str();
    }
    // What the commands print.
    std::string run(const std::string& script) {
        // Drops earlier output so that the result holds this script's text alone. err_ is not
        // cleared, so a failure message may include older errors.
        out_.str("");
        EXPECT_EQ(play(script), 0) << err_.str();
        return out_.str();
    }
    // Puts the car in control by making it the minimap's target; the console commands then measure
    // from the car instead of the robot. Setting the target back to null returns control to the
    // robot.
    void drive_the_car() {
        platform::Engine& e = host().engine();
        e.find("miniMap")->get_component<platform::Minimap>()->target = e.find("CAR");
    }
};

TEST_F(WorldView, WhereGivesPositionHeadingDistanceAndTheStick) {
    struct Case {
        const char* target;
        const char* says;
    };
    // For the CAR row, 30 m east and 40 m north give a distance of 50, a bearing of atan2(30, 40),
    // about 37°, and a stick of 30/50 = 0.60 and 40/50 = 0.80. Tower shows that height is reported
    // apart from the ground distance and leaves the stick alone. Cube3 shows that a hidden object
    // is still found. For the robot itself there is no distance to give.
    for (const Case& c : std::vector<Case>{
             {"CAR",
              "CAR: at (30.0, 0.0, 40.0), heading 90° (east)\n"
              "from the robot: 50 m north-east (bearing 37°)\n"
              "to walk there: axis Horizontal 0.60 and axis Vertical 0.80\n"},
             {"Tower",
              "Tower: at (0.0, 20.0, -5.0), heading 0° (north)\n"
              "from the robot: 5.0 m south, 20 m up (bearing 180°)\n"
              "to walk there: axis Horizontal 0.00 and axis Vertical -1.00\n"},
             {"Cube3",
              "Cube3: at (-60.0, 20.0, 0.0), heading 0° (north), not active\n"
              "from the robot: 60 m west, 20 m up (bearing 270°)\n"
              "to walk there: axis Horizontal -1.00 and axis Vertical 0.00\n"},
             {"Robot",
              "Robot: at (0.0, 0.0, 0.0), heading 0° (north)\n"
              "this is the robot, which you control\n"},
         }) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(run(std::string("where ") + c.target), c.says);
    }
}

// Two levels with objects of the same names: `where` takes the one of the level in play
// (its victim already picked up, so hidden) over the hidden level's, and says when the
// robot stands inside the zone it asks about.
TEST_F(HostTest, WhereTakesTheLevelInPlayFirstAndSaysWhenTheRobotIsInside) {
    platform::BuildList list;
    list.add(0, "Levels", [](platform::Scene& s) {
        GameObject& robot = s.create("Robot");
        robot.add_component<platform::BoxCollider>();
        robot.add_component<platform::RobotController>();
        // Level1 comes first, so a plain search in creation order would return its Cube3 at x =
        // -100. Both victims are inactive in the end; what sets them apart is that Level1 itself
        // is hidden while Level2 is active.
        GameObject& other = s.create("Level1");
        GameObject& far_victim = other.add_child("Cube3");
        far_victim.transform().set_position({-100, 0, 0});
        far_victim.add_component<platform::BoxCollider>().is_trigger = true;
        other.set_active(false);
        GameObject& level = s.create("Level2");
        GameObject& victim = level.add_child("Cube3");
        victim.transform().set_position({20, 0, 0});
        victim.add_component<platform::BoxCollider>().is_trigger = true;
        victim.set_active(false);  // picked up
        GameObject& zone = level.add_child("Cube1");
        zone.transform().set_position({1, 0, 1});
        auto& box = zone.add_component<platform::BoxCollider>();
        box.is_trigger = true;
        // Centred on (1, 0, 1), the box reaches from -2 to 4 in x and z and from -1 to 1 in y, so
        // the robot at the origin is inside it.
        box.size = {6, 2, 6};
    });
    start(std::move(list));
    out_.str("");
    ASSERT_EQ(play("where Cube3"), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("Cube3: at (20.0, 0.0, 0.0), heading 0° (north), not "
                                      "active\nfrom the robot: 20 m east"));
    out_.str("");
    ASSERT_EQ(play("where Cube1"), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("the robot is inside Cube1\n"));
    out_.str("");
    // This victim is a trigger too, but lies 20 m away, so the line about being inside must not
    // appear.
    ASSERT_EQ(play("where Level2/Cube3"), 0) << err_.str();
    EXPECT_THAT(out_.str(), Not(HasSubstr("inside")));
}

TEST_F(WorldView, TheWalkingStickFollowsTheRobotCamera) {
    // A camera facing east: straight ahead is now east, so north is to the left.
    platform::Engine& e = host().engine();
    platform::GameObject& cam = e.active_scene()->create("Camera");
    // The tower is due south. With the camera turned to face east, south is to the right, hence
    // the full positive Horizontal and no Vertical in the expected text.
    cam.transform().set_local_euler_angles({0, 90, 0});
    e.find("Robot")->get_component<platform::RobotController>()->view = &cam;
    EXPECT_THAT(run("where Tower"),
                HasSubstr("to walk there: axis Horizontal 1.00 and axis Vertical 0.00\n"));
}

TEST_F(WorldView, WhereSaysWhenTheStickCannotReachTheBody) {
    platform::Engine& e = host().engine();
    platform::GameObject& stick = e.active_scene()->create("joystickButton");
    auto& control = stick.add_component<platform::OnScreenControl>();
    control.axes = {"Horizontal", "Vertical"};
    // Hides the on-screen stick that carries both walking axes, which is what the added note
    // reports.
    stick.set_active(false);
    e.find("Robot")->get_component<platform::RobotController>()->stick = &control;
    // The expected text begins with a line break, so the note has to stand on a line of its own
    // after the usual output.
    EXPECT_THAT(run("where CAR"),
                HasSubstr("\n(the stick joystickButton is hidden or covered "
                          "now, so nothing steers; look shows what covers it)\n"));
}

TEST_F(WorldView, FromTheCarTheStickTurnsTowardsTheTarget) {
    drive_the_car();
    // From the car at (30, 40), Cube1 is 30 m west and 120 m south: the root of 900 + 14400 is
    // about 124 m, at a bearing of 194°. The car faces 90°, so the turn is 194 - 90 = 104° to the
    // right.
    EXPECT_EQ(run("where Cube1"),
              "Cube1: at (0.0, 0.0, -80.0), heading 0° (north)\n"
              "from the car: 124 m south (bearing 194°)\n"
              "to drive there: axis Horizontal 1 with axis Vertical 1 turns right towards it "
              "(it lies 104° to the right)\n");
    // The finish is 30 m west and 260 m north of the car, a bearing of about 353°. That is 263°
    // clockwise from the car's heading, so the shorter turn is 97° to the left.
    EXPECT_THAT(run("where finish"), HasSubstr("axis Horizontal -1 with axis Vertical 1 turns "
                                               "left towards it (it lies 97° to the left)"));
    // Turned to face the finish, it is straight ahead.
    host().engine().find("CAR")->transform().look_at({0, 0, 300});
    EXPECT_THAT(run("where finish"),
                HasSubstr("axis Horizontal 0 and axis Vertical 1 (it is straight ahead)"));
}

TEST_F(WorldView, TheMapPutsEachThingInItsCellNorthUp) {
    // One row is 10 m, one column 5 m; the robot is at the centre (row 10, column 20).
    std::vector<std::string> grid(21, std::string(41, '.'));
    // Rows count down from the north edge, so a thing at (x, z) goes to row 10 - z/10 and column
    // 20 + x/5. The car at (30, 40) lands in row 6, column 26. The coin, half a row north of the
    // robot, is expected in row 9 and not in the robot's row.
    auto put = [&](int row, int col, char c) { grid[row][col] = c; };
    put(6, 26, 'C');   // the car, 40 m north and 30 m east
    put(5, 10, 'O');   // the opponent, 50 m north and 50 m west
    put(18, 20, '1');  // Cube1, 80 m south
    put(9, 21, '$');   // the coin at (5, 5)
    put(10, 38, '3');  // the hospital's marker, 90 m east
    put(10, 20, '@');
    std::string want = "map of 100 m around the robot, north up (a row is 10 m, a column 5 m):\n";
    const std::string edge = "+" + std::string(41, '-') + "+\n";
    want += edge;
    for (auto& row : grid) want += "|" + row + "|\n";
    want += edge;
    // The finish takes number 2 although it is off the map and has no cell, so the hospital is 3.
    // A marker's label follows in brackets where it differs from the name, as in "Cube1 (park)".
    // The hidden Cube3 and the unmarked Tower are not listed.
    want +=
        "  @ Robot (you)\n"
        "  C CAR: 50 m north-east\n"
        "  O car: 71 m north-west\n"
        "  1 Cube1 (park): 80 m south\n"
        "  $ Coin: 7.1 m north-east\n"
        "  2 finish: 300 m north (off the map)\n"
        "  3 Hospital (hospital): 90 m east\n";
    EXPECT_EQ(run("map"), want);
}

TEST_F(WorldView, TheMapCentresOnTheCarWhileItIsDriven) {
    drive_the_car();
    const std::string map = run("map 400");
    // Measured from the car, the finish is the root of 30² + 260², about 262 m away. That fits in
    // a radius of 400, so its line must end without the "off the map" note.
    EXPECT_THAT(map, HasSubstr("map of 400 m around the car"));
    // The robot is now an ordinary entry with a letter of its own, and @ has passed to the car.
    EXPECT_THAT(map, HasSubstr("  @ CAR (you)\n  R Robot: 50 m south-west\n"));
    EXPECT_THAT(map, HasSubstr("  2 finish: 262 m north\n")) << "on the map at this radius";
    EXPECT_THAT(map, Not(HasSubstr("(car)"))) << "the car's own boarding trigger was listed";
}

TEST_F(WorldView, MapRadiusMustBeSensible) {
    // Zero, too small, too large and not a number at all: each must end the script with status 2
    // instead of drawing a map.
    for (const char* bad : {"map 0", "map 0.5", "map 1e9", "map far"}) {
        SCOPED_TRACE(bad);
        // Without this, the message from an earlier case would satisfy the check for a later one.
        err_.str("");
        EXPECT_EQ(play(bad), 2);
        EXPECT_THAT(err_.str(), HasSubstr("R must be"));
    }
}

TEST_F(WorldView, LookEndsWithTheNearestGoalOfTheBodyInControl) {
    EXPECT_THAT(run("look"), EndsWith("\nobjective CAR: 50 m north-east\n"));
    // Boarded: the car's goals are its parking zones.
    drive_the_car();
    EXPECT_THAT(run("look"), EndsWith("\nobjective Cube1: 124 m south\n"));
    // Back on foot, with the boarding trigger gone: the finish is the only goal left.
    host().engine().find("miniMap")->get_component<platform::Minimap>()->target = nullptr;
    // The boarding trigger is the car's one child, so index 0 is right. The car itself stays
    // active. Cube1 is nearer than the finish, at 80 m against 300 m, yet must not be chosen on
    // foot.
    host().engine().find("CAR")->child(0).set_active(false);
    EXPECT_THAT(run("look"), EndsWith("\nobjective finish: 300 m north\n"));
    EXPECT_THAT(run("load Menu\nlook"), Not(HasSubstr("objective")));
}

TEST_F(WorldView, WhereAndMapWithoutABodySaySo) {
    // The position and heading need no body to measure from, so they are still printed, and the
    // closing line takes the place of the distance.
    EXPECT_THAT(run("load Menu\nwhere Title"),
                EndsWith("heading 0° (north)\nno robot or car to measure from\n"));
    // Having nothing to map is no error: run() also checks that the script ends with status 0.
    EXPECT_EQ(run("map"), "no map: there is no robot or car in the loaded scenes\n");
}

TEST(Compass, BearingsAndTheirEightPoints) {
    struct Case {
        glm::vec3 to;
        double bearing;
        const char* point;
    };
    // Bearings run clockwise from north and ignore height, as the target at (1, 5, 0) shows. A
    // compass point covers 45°, so north ends at 22.5°: x = 0.40 gives 21.8° and is still north, x
    // = 0.42 gives 22.8° and is north-east. The last row checks that north also reaches back
    // across 0°, to 338.2°.
    for (const Case& c : std::vector<Case>{{{0, 0, 1}, 0, "north"},
                                           {{1, 0, 1}, 45, "north-east"},
                                           {{1, 5, 0}, 90, "east"},
                                           {{0, 0, -1}, 180, "south"},
                                           {{-1, 0, 0}, 270, "west"},
                                           {{-1, 0, 1}, 315, "north-west"},
                                           {{0.40f, 0, 1}, 21.8, "north"},
                                           {{0.42f, 0, 1}, 22.8, "north-east"},
                                           {{-0.40f, 0, 1}, 338.2, "north"}}) {
        SCOPED_TRACE(c.point);
        EXPECT_NEAR(bearing({0, 0, 0}, c.to), c.bearing, 0.1);
        EXPECT_EQ(compass_point(bearing({0, 0, 0}, c.to)), c.point);
    }
    // The target is 0.2 m away on the ground and 0.3 m up, too near for a direction to mean
    // anything.
    EXPECT_EQ(direction_text({1, 0, 1}, {1.2f, 0.3f, 1}), "here");
}

// The axis names the console accepts are the ones the game's controllers read.
TEST_F(HostTest, KnownAxesAreTheOnesTheControllersRead) {
    platform::Scene& s = *host().engine().active_scene();
    // Exists so that the default axis names can be read from the components' own fields.
    platform::GameObject& o = s.create("Probe");
    auto& robot = o.add_component<platform::RobotController>();
    auto& car = o.add_component<platform::CarController>();
    auto& cam = o.add_component<platform::OrbitCamera>();
    // Compared in both directions below: a name read here must be known to the console, and a name
    // the console knows must be read here. A controller that gains an axis needs an entry in this
    // list as well as in known_axes().
    std::vector<std::string> read = {robot.horizontal_axis, robot.vertical_axis, robot.sprint_axis,
                                     robot.lift_axis,       robot.jump_axis,     robot.fly_axis,
                                     car.steer_axis,        car.throttle_axis,   cam.yaw_axis,
                                     cam.pitch_axis,        platform::ScrollText::kAxis};
    for (const std::string& name : read) EXPECT_TRUE(is_known_axis(name)) << name;
    for (const AxisInfo& a : known_axes())
        EXPECT_NE(std::find(read.begin(), read.end(), a.name), read.end())
            << a.name << " is read by nothing";

    // An axis name with a space has to be quoted to stay one word.
    EXPECT_EQ(play("axis \"Look X\" 0.5\naxis Lift -1"), 0) << err_.str();
    EXPECT_FLOAT_EQ(host().engine().input().axis("Look X"), 0.5f);
    EXPECT_EQ(play("axis Horisontal 1"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("unknown axis \"Horisontal\"; the axes are Horizontal, "
                                      "Vertical, Sprint, Lift, Jump, Fly, \"Look X\", \"Look Y\", Scroll"));
    // The refused name must not have set an axis on its way to the error.
    EXPECT_FLOAT_EQ(host().engine().input().axis("Horisontal"), 0.0f);
}

TEST_F(HostTest, ScenesListsTheBuildListAndLoadNamesItOnAMistake) {
    ASSERT_EQ(play("scenes"), 0);
    // out_ is not cleared beforehand, so the exact match also shows that starting the host prints
    // nothing to it.
    EXPECT_EQ(out_.str(), "0 Menu (also Home)\n1 Level\n2 Field\n");
    // Home is an alias, so the scene it loads goes by its own name, Menu.
    EXPECT_EQ(play("load Home\nexpect scene Menu"), 0) << err_.str();
    EXPECT_EQ(play("load Feild"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("no scene named \"Feild\" in the build list; the scenes "
                                      "are Menu (0), Level (1), Field (2)"));
}

}  // namespace
}  // namespace rr::app::testing
