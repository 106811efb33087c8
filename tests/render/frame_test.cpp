/*
 * Checks what capture_frame copies out of a scene and which view choose_camera picks. Tests build
 * a small scene in a TestEngine, then compare the captured items or minimap dots with values
 * worked out by hand; the camera test asks choose_camera directly. Positions are read from the
 * last column of an item's model matrix, or found by sending points of the shape through it. Two
 * tests capture into the same Frame again after switching something off, and rely on the old
 * content being replaced.
 */
#include "render/frame.hpp"

#include "kit/follow_cameras.hpp"
#include "kit/minimap.hpp"
#include "engine/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "render/meshes.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using namespace rr::platform;
using rr::render::capture_frame;
using rr::render::Frame;

// Every object gets a material and texture of its own, so finding that texture in an item shows
// which object it came from. The renderer is returned so that the caller can switch it off.
MeshRenderer& shape(GameObject& o, const char* mesh, glm::vec4 colour = {1, 1, 1, 1}) {
    auto& r = o.add_component<MeshRenderer>();
    r.mesh = mesh;
    auto m = std::make_shared<Material>();
    m->color = colour;
    m->main_texture = Texture::blank("paint", 2, 2);
    r.materials = {m};
    return r;
}

TEST(Frame, HoldsTheShownShapesWithTheirPlaceColourAndTexture) {
    rr::testing::TestEngine t;
    GameObject* shown = nullptr;
    t.scene_with([&](Scene& s) {
        GameObject& car = s.create("Car");
        car.transform().set_position({3, 0, 4});
        shape(car, "Kerb", {1, 0, 0, 1});
        shown = &car;
        GameObject& hidden_parent = s.create("Hidden");
        shape(hidden_parent.add_child("Child"), "Figure");
        hidden_parent.set_active(false);
        shape(s.create("Off"), "Figure").set_enabled(false);
        shape(s.create("Unknown"), "Spaceship");
    });
    Frame f;
    capture_frame(t.engine(), f);
    // Only the car and the unknown shape remain: the child goes with its inactive parent, and the
    // other figure has its renderer disabled. A name without a mesh is still drawn, as a box.
    ASSERT_EQ(f.world.size(), 2u);
    EXPECT_EQ(f.world[0].mesh, rr::render::mesh_id("Kerb"));
    EXPECT_EQ(f.world[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(glm::vec3(f.world[0].model[3]), glm::vec3(3, 0, 4));
    // Pointers are compared: the frame shares the material's texture and does not copy its pixels.
    EXPECT_EQ(f.world[0].texture, shown->get_component<MeshRenderer>()->materials[0]->main_texture);
    EXPECT_EQ(f.world[1].mesh, rr::render::mesh_id("Box"));
    EXPECT_EQ(f.number, t->frame_count());

    // The next capture starts afresh.
    shown->set_active(false);
    capture_frame(t.engine(), f);
    EXPECT_EQ(f.world.size(), 1u);
}

// Where a shape's own bounds lie in the world once its item's model places them.
std::pair<glm::vec3, glm::vec3> world_bounds(const rr::render::WorldItem& item) {
    const rr::render::ShapeBounds& b = rr::render::shape_bounds(item.mesh);
    glm::vec3 low(1e9f), high(-1e9f);
    // The three bits of k pick low or high on each axis, so eight rounds visit every corner: k = 5
    // is high x, low y, high z.
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner(k & 1 ? b.high.x : b.low.x, k & 2 ? b.high.y : b.low.y,
                               k & 4 ? b.high.z : b.low.z);
        const glm::vec3 p(item.model * glm::vec4(corner, 1.0f));
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

// The town's places are scaled to their footprint and height, its trees and lamps to their
// height; left at the unit scale a shape keeps its own size.
TEST(Frame, ShapesThatFitTheirScaleFillItWhereverTheirOwnBoundsLie) {
    struct Case {
        const char* mesh;
        glm::vec3 scale;
        glm::vec3 size;  // wanted in the world; 0 on x and z: in the shape's own proportion
    };
    const auto own = [](const char* mesh) {
        const rr::render::ShapeBounds& b = rr::render::shape_bounds(rr::render::mesh_id(mesh));
        return b.high - b.low;
    };
    // Each row gives the scale set on the object and the size it should then have in the world.
    // The fitting shapes reach the scale itself, whatever their own bounds; the kerb, an ordinary
    // shape, is merely multiplied by it.
    const Case cases[] = {
        {"Hospital", {20, 12, 16}, {20, 12, 16}},  // its canopy sticks out: the box holds it
        {"Quarry", {24, 6, 24}, {24, 6, 24}},
        {"ClockTower", {7, 25, 7}, {7, 25, 7}},
        {"Tree", {1, 8, 1}, {0, 8, 0}},
        {"Lamp", {0.3f, 5, 0.3f}, {0, 5, 0}},
        {"Tree", {1, 1, 1}, own("Tree")},
        {"Kerb", {2, 1, 1}, own("Kerb") * glm::vec3(2, 1, 1)},  // not a fitting shape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " scaled " + std::to_string(c.scale.x) + "," +
                     std::to_string(c.scale.y) + "," + std::to_string(c.scale.z));
        // A new engine for each row keeps the piece the only object, so it is the first item of
        // the frame.
        rr::testing::TestEngine t;
        t.scene_with([&](Scene& s) {
            GameObject& o = s.create("Piece");
            o.transform().set_position({30, 0, -40});
            o.transform().set_local_scale(c.scale);
            shape(o, c.mesh);
        });
        Frame f;
        capture_frame(t.engine(), f);
        ASSERT_FALSE(f.world.empty());
        const auto [low, high] = world_bounds(f.world[0]);
        glm::vec3 want = c.size;
        // A zero width asks for the shape's own proportions at the wanted height. A shape 2 by 4
        // by 2 of its own, wanted 8 high, should come out 4 by 8 by 4.
        if (want.x == 0) want = own(c.mesh) * (c.size.y / own(c.mesh).y);
        // The tolerance grows with the size: 0.024 on a side of 24.
        EXPECT_NEAR(high.x - low.x, want.x, 1e-3f * want.x);
        EXPECT_NEAR(high.y - low.y, want.y, 1e-3f * want.y);
        EXPECT_NEAR(high.z - low.z, want.z, 1e-3f * want.z);
        // The zero width leaves out the scaled tree and the lamp, and the unit scale the other
        // tree. The kerb is checked here too.
        if (c.size.x != 0 && c.scale != glm::vec3(1)) {  // a footprint centred on the object, on the ground
            EXPECT_NEAR((low.x + high.x) / 2, 30.0f, 1e-3f);
            EXPECT_NEAR((low.z + high.z) / 2, -40.0f, 1e-3f);
            EXPECT_NEAR(low.y, 0.0f, 1e-3f);
        }
    }
}

TEST(Frame, ATriggerZoneSpansItsBoxColliderFromTheBoxFloor) {
    rr::testing::TestEngine t;
    t.scene_with([&](Scene& s) {
        GameObject& zone = s.create("Cube1");
        zone.transform().set_position({10, 0, 20});
        auto& box = zone.add_component<BoxCollider>();
        box.size = {8, 4, 10};
        // Raised by half its height, the box has its floor level with the object.
        box.center = {0, 2, 0};
        box.is_trigger = true;
        shape(zone, "TriggerZone");
    });
    Frame f;
    capture_frame(t.engine(), f);
    ASSERT_EQ(f.world.size(), 1u);
    const glm::mat4& m = f.world[0].model;
    EXPECT_EQ(glm::vec3(m * glm::vec4(0, 0, 0, 1)), glm::vec3(10, 0, 20));
    // The zone's shape is one unit wide about its origin and one high from the floor, so this top
    // corner lands at 10 + 8/2, 0 + 4 and 20 + 10/2.
    EXPECT_EQ(glm::vec3(m * glm::vec4(0.5f, 1, 0.5f, 1)), glm::vec3(14, 4, 25));
}

// Each step takes away the view that won the step before, so the order matters: the deeper camera,
// then the remaining one, then the fallback.
TEST(Frame, TheDeepestEnabledCameraOnAShownObjectShowsTheScreen) {
    rr::testing::TestEngine t;
    Camera *game = nullptr, *cut = nullptr;
    GameObject* robot = nullptr;
    t.scene_with([&](Scene& s) {
        robot = &s.create("Robot");
        robot->transform().set_position({50, 0, 50});
        GameObject& a = s.create("RobotCamera");
        a.transform().set_position({1, 2, 3});
        game = &a.add_component<Camera>();
        game->field_of_view = 50;
        GameObject& b = s.create("CutSceneCamera");
        b.transform().set_position({7, 8, 9});
        cut = &b.add_component<Camera>();
        cut->depth = 1;
        // Nothing uses the minimap while a camera is left; its target is what the fallback view
        // looks at.
        s.create("UI").add_component<Minimap>().target = robot;
    });
    EXPECT_EQ(rr::render::choose_camera(t.engine()).position, glm::vec3(7, 8, 9));
    // This hides the object and leaves its camera enabled, while further down the camera is
    // disabled on a shown object. Either must rule it out.
    cut->game_object().set_active(false);
    auto view = rr::render::choose_camera(t.engine());
    EXPECT_EQ(view.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(view.field_of_view, 50);
    game->set_enabled(false);
    // No camera: behind and above the minimap's followed object, looking at it.
    view = rr::render::choose_camera(t.engine());
    const glm::vec3 ahead = view.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 to_robot = glm::normalize(glm::vec3(50, 0, 50) - view.position);
    // Within about 2.6 degrees of straight at the robot.
    EXPECT_GT(glm::dot(ahead, to_robot), 0.999f);
    EXPECT_GT(view.position.y, 5.0f);
}

TEST(Frame, MinimapDotsAreTheShownMarkersInMapRangesAroundItsTarget) {
    rr::testing::TestEngine t;
    GameObject* marker = nullptr;
    Minimap* map = nullptr;
    t.scene_with([&](Scene& s) {
        GameObject& robot = s.create("Robot");
        robot.transform().set_position({100, 0, 100});
        map = &s.create("miniMap").add_component<Minimap>();
        map->target = &robot;
        map->range = 50;
        GameObject& goal = s.create("Cube1");
        goal.transform().set_position({125, 0, 90});
        marker = &goal.add_child("MinimapMarker");
        marker->add_component<MinimapMarker>().color = {0, 1, 0, 1};
        GameObject& far = s.create("Far");
        // 400 off on both axes against a range of 50, so it must give no dot.
        far.transform().set_position({500, 0, 500});
        far.add_child("MinimapMarker").add_component<MinimapMarker>();
    });
    t.frame();  // the map follows its target in late_update
    Frame f;
    capture_frame(t.engine(), f);
    ASSERT_TRUE(f.minimap_shown);
    ASSERT_EQ(f.minimap.size(), 1u);
    // Offsets are fractions of the range, with the world's z as the map's y: (125 - 100) / 50 =
    // 0.5 and (90 - 100) / 50 = -0.2.
    EXPECT_NEAR(f.minimap[0].offset.x, 0.5f, 1e-5f);
    EXPECT_NEAR(f.minimap[0].offset.y, -0.2f, 1e-5f);
    EXPECT_EQ(f.minimap[0].colour, glm::vec4(0, 1, 0, 1));
    map->game_object().set_active(false);
    capture_frame(t.engine(), f);
    EXPECT_FALSE(f.minimap_shown);
    EXPECT_TRUE(f.minimap.empty());
}

}  // namespace
