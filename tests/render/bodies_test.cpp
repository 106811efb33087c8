// Bodies in the frame copy: the robot's gait and look, wheels rolling as far as the car
// goes, what the robot carries, beacons over the marked places, turning coins.

#include "engine/animation.hpp"
#include "engine/mesh_renderer.hpp"
#include "kit/minimap.hpp"
#include "kit/robot_controller.hpp"
#include "kit/waypoint_follower.hpp"
#include "render/frame.hpp"
#include "render/meshes.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <set>

namespace {

using namespace rr::platform;
using rr::render::capture_frame;
using rr::render::Frame;
using rr::render::mesh_id;
using rr::render::WorldItem;

// Each call makes a new Material, so a test can repaint one object through its renderer and leave
// the others as they were.
void dress(GameObject& o, const char* mesh) {
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = mesh;
    r.materials = {std::make_shared<Material>()};
}

// The pointers lead into f.world and hold only until that frame is captured into again. mesh_id
// gives the plain box's id for a name it does not know, so a misspelt part would match boxes
// instead of nothing.
std::vector<const WorldItem*> all_of(const Frame& f, const char* mesh) {
    std::vector<const WorldItem*> out;
    for (const WorldItem& i : f.world)
        if (i.mesh == mesh_id(mesh)) out.push_back(&i);
    return out;
}

// A count other than one fails the test without ending it. With no match the static empty item is
// returned, so the caller's sums still run on a valid reference.
const WorldItem& only(const Frame& f, const char* mesh) {
    auto found = all_of(f, mesh);
    EXPECT_EQ(found.size(), 1u) << mesh;
    static const WorldItem none;
    return found.empty() ? none : *found.front();
}

// Where a part's point in body space lands in the world.
glm::vec3 at(const WorldItem& i, glm::vec3 p) {
    // The fourth component is 1 so that the model's translation counts as well as its rotation and
    // scale.
    return glm::vec3(i.model * glm::vec4(p, 1.0f));
}

// A robot with an animator, a controller and two dressed children, ready to capture once
// constructed. The avatar's name decides the look, and the carried victim is there from the start
// but switched off.
struct RobotScene {
    rr::testing::TestEngine t;
    GameObject* robot = nullptr;
    explicit RobotScene(const char* avatar) {
        t.scene_with([&](Scene& s) {
            robot = &s.create("Robot");
            robot->add_component<Animator>().avatar = std::make_shared<Avatar>(Avatar{avatar});
            robot->add_component<RobotController>();
            dress(robot->add_child("Head"), "RobotHead");
            dress(robot->add_child("Body"), "RobotBody");
            robot->add_child("Container").add_child("animalPickByRobot[0]").set_active(false);
        });
    }
    RobotController& controller() { return *robot->get_component<RobotController>(); }
};

// The foot of each leg, by the body's hip height: forward of the hip is +z of the robot.
float foot_ahead(const Frame& f, const char* leg, const GameObject& robot) {
    // Taking off the robot's position and projecting on its forward leaves only the swing of the
    // leg, however far the robot has walked and whichever way it faces.
    const glm::vec3 foot = at(only(f, leg), {0, 0.03f, 0.05f});
    return glm::dot(foot - robot.transform().position(), robot.transform().forward());
}

// The three stages share one robot and build on each other: standing has to be measured before the
// axis is pushed, and the flight starts out of the walk.
TEST(Bodies, TheRobotStandsWalksWithLegsInTurnAndFliesFlat) {
    RobotScene s("SteelAvatar");
    Frame f;
    s.t.frames(3);
    capture_frame(s.t.engine(), f);
    EXPECT_NEAR(foot_ahead(f, "RobotLegLeft", *s.robot), foot_ahead(f, "RobotLegRight", *s.robot),
                1e-4f)
        << "standing, the feet are side by side";

    s.t->input().set_axis("Vertical", 1.0f);
    // Running maxima from zero: a foot that never leads leaves its own at 0. With l = 0.3 and r =
    // -0.2, widest and left_ahead become 0.5 while right_ahead stays put.
    float widest = 0.0f, left_ahead = 0.0f, right_ahead = 0.0f;
    for (int k = 0; k < 60; ++k) {  // a second: a stride or two
        s.t.frame();
        capture_frame(s.t.engine(), f);
        const float l = foot_ahead(f, "RobotLegLeft", *s.robot);
        const float r = foot_ahead(f, "RobotLegRight", *s.robot);
        widest = std::max(widest, std::abs(l - r));
        left_ahead = std::max(left_ahead, l - r);
        right_ahead = std::max(right_ahead, r - l);
    }
    EXPECT_GT(widest, 0.4f) << "a walking stride";
    EXPECT_GT(left_ahead, 0.2f);
    EXPECT_GT(right_ahead, 0.2f) << "each foot leads in turn";

    s.controller().take_off();
    s.t.frames(2);
    capture_frame(s.t.engine(), f);
    const WorldItem& torso = only(f, "RobotTorso");
    // Two heights on the torso's own axis give the way the body points. Upright, its product with
    // forward is 0; fully flat it is 1, and 0.8 allows about 37 degrees between.
    const glm::vec3 up = glm::normalize(at(torso, {0, 1.5f, 0}) - at(torso, {0, 0.7f, 0}));
    EXPECT_GT(glm::dot(up, s.robot->transform().forward()), 0.8f) << "flat out ahead in flight";
    EXPECT_EQ(all_of(f, "Shadow").size(), 1u);
}

TEST(Bodies, EachOfTheNineLooksPaintsTheRobotItsOwnWay) {
    // Two looks may share a head colour or a feature, but not the pair.
    std::set<std::tuple<float, float, float, int>> seen;
    for (const rr::render::RobotLook& look : rr::render::robot_looks()) {
        SCOPED_TRACE(std::string(look.name));
        RobotScene s((std::string(look.name) + "Avatar").c_str());
        Frame f;
        capture_frame(s.t.engine(), f);
        const WorldItem& head = only(f, "RobotHeadPart");
        EXPECT_EQ(glm::vec3(head.colour), look.head);
        EXPECT_EQ(glm::vec3(only(f, "RobotTorso").colour), look.body);
        EXPECT_EQ(glm::vec3(only(f, "RobotVisor").colour), look.visor);
        // The feature is an index into mesh_shapes, so a negative one must end the test before the
        // lookup below.
        ASSERT_GE(look.feature, 0);
        EXPECT_EQ(all_of(f, std::string(rr::render::mesh_shapes()[look.feature].name).c_str()).size(), 1u);
        seen.insert({head.colour.r, head.colour.g, head.colour.b, look.feature});
    }
    // A set drops repeats: nine looks with two alike would leave eight.
    EXPECT_EQ(seen.size(), 9u);

    // An avatar no look knows keeps the material's paint.
    RobotScene plain("SomeoneAvatar");
    plain.robot->find_child("Head")->get_component<MeshRenderer>()->materials[0]->color = {1, 0, 0, 1};
    Frame f;
    capture_frame(plain.t.engine(), f);
    EXPECT_EQ(only(f, "RobotHeadPart").colour, glm::vec4(1, 0, 0, 1));
}

TEST(Bodies, TheCarriedVictimShowsInTheRobotsArms) {
    RobotScene s("SteelAvatar");
    Frame f;
    capture_frame(s.t.engine(), f);
    EXPECT_TRUE(all_of(f, "PersonTorso").empty());
    // Kept as the resting height, since the same point of the arm is measured again once the
    // victim is shown.
    const glm::vec3 hand_down = at(only(f, "RobotArmLeft"), {-0.5f, 0.64f, 0});

    s.robot->find_child("Container")->find_child("animalPickByRobot[0]")->set_active(true);
    capture_frame(s.t.engine(), f);
    const glm::vec3 carried = at(only(f, "PersonTorso"), {0, 1.15f, 0});
    const glm::vec3 me = s.robot->transform().position();
    EXPECT_GT(glm::dot(carried - me, s.robot->transform().forward()), 0.3f) << "held in front";
    EXPECT_GT(carried.y, 0.6f);
    const glm::vec3 hand = at(only(f, "RobotArmLeft"), {-0.5f, 0.64f, 0});
    EXPECT_GT(hand.y, hand_down.y + 0.3f) << "the arms hold it up";
}

TEST(Bodies, WheelsRollAsFarAsTheCarGoesAndCoinsTurn) {
    rr::testing::TestEngine t;
    GameObject* car = nullptr;
    GameObject* coin = nullptr;
    t.scene_with([&](Scene& s) {
        car = &s.create("TrafficCar1");
        dress(*car, "TrafficCar");
        auto& path = car->add_component<WaypointFollower>();
        // The waypoint is so far along +z that at this speed the car cannot arrive, and stop its
        // wheels, within the few frames run here.
        path.path = {{0, 0, 1000}};
        path.speed = 2.0f;
        coin = &s.create("Coin");
        dress(*coin, "Coin");
    });
    Frame f;
    capture_frame(t.engine(), f);
    // Subtracting the hub cancels the car's own travel, so two of these directions differ only by
    // how far the wheel has turned.
    auto spoke = [&] {
        // Where a point on the rear wheel's rim lies, about its hub.
        const WorldItem& w = only(f, "WheelRearLeft");
        return glm::normalize(at(w, {-0.9f, 0.36f + 0.3f, -1.4f}) - at(w, {-0.9f, 0.36f, -1.4f}));
    };
    // The model's first column is where the shape's x axis points, which a turn about another axis
    // swings round.
    auto coin_face = [&] { return glm::vec3(only(f, "Coin").model[0]); };
    const glm::vec3 before = spoke(), face = coin_face();
    // 0.1 s at 2 m/s on a wheel of 0.36 m: a turn of 0.2 / 0.36 rad.
    t.frames(6);
    capture_frame(t.engine(), f);
    // Rounding can push the product of two unit vectors just past 1, where acos gives NaN, hence
    // the clamp.
    const float turned = std::acos(std::clamp(glm::dot(before, spoke()), -1.0f, 1.0f));
    EXPECT_NEAR(turned, 0.2f / 0.36f, 0.1f);
    // 0.99 is the cosine of about 8 degrees, so the coin must have turned by more than that.
    EXPECT_LT(glm::dot(glm::normalize(face), glm::normalize(coin_face())), 0.99f);
    EXPECT_EQ(all_of(f, "WheelFrontLeft").size(), 1u);
    EXPECT_EQ(all_of(f, "CarBody").size(), 1u);
}

TEST(Bodies, BeaconsStandOverTheMarkedPlacesUnlessTheLevelSetsItsOwn) {
    rr::testing::TestEngine t;
    GameObject* level_marker = nullptr;
    t.scene_with([&](Scene& s) {
        GameObject& robot = s.create("Robot");
        s.create("miniMap").add_component<Minimap>().target = &robot;
        // The marker is a child without a place of its own: the beacon is expected at the parent's
        // position, in the marker's colour.
        auto mark = [&](const char* name, glm::vec3 where, glm::vec4 colour) {
            GameObject& o = s.create(name);
            o.transform().set_position(where);
            o.add_child("MinimapMarker").add_component<MinimapMarker>().color = colour;
        };
        mark("Cube1", {40, 0, 60}, {0, 1, 0, 1});
        mark("Far", {900, 0, 900}, {1, 0, 0, 1});  // beyond the map, still a place to go
        mark("Here", {1, 0, 1}, {0, 0, 1, 1});     // where the player stands
        // Switched off at first, so that the same scene shows both cases: beacons from the markers
        // now, and later the level's own marker in their stead.
        level_marker = &s.create("Objective");
        dress(*level_marker, "ObjectiveMarker");
        level_marker->set_active(false);
    });
    Frame f;
    capture_frame(t.engine(), f);
    const auto beacons = all_of(f, "ObjectiveMarker");
    // Two of the three marks, in the order they were made; the one beside the player gets no
    // beacon. The count must hold before the items are indexed.
    ASSERT_EQ(beacons.size(), 2u);
    EXPECT_EQ(glm::vec3(beacons[0]->model[3]), glm::vec3(40, 0, 60));
    EXPECT_EQ(beacons[0]->colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(glm::vec3(beacons[1]->model[3]), glm::vec3(900, 0, 900));

    level_marker->set_active(true);
    capture_frame(t.engine(), f);
    EXPECT_EQ(all_of(f, "ObjectiveMarker").size(), 1u) << "only the level's own";
}

}  // namespace
