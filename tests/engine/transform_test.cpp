// Transforms: local and world pose under rotated and scaled parents, rotation in the
// object's own or the world's axes, rotation about a point, Euler angles.

#define GLM_ENABLE_EXPERIMENTAL
#include "engine/engine.hpp"
#include "support/engine_fixture.hpp"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtx/string_cast.hpp>

namespace rr::platform {
namespace {

using testing::TestEngine;

::testing::AssertionResult Near(glm::vec3 got, glm::vec3 want, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(got, want, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(got) << " != " << glm::to_string(want);
}
// Same rotation (q and -q are the same rotation).
::testing::AssertionResult Same(glm::quat a, glm::quat b) {
    if (std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - 1e-5f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(a) << " != " << glm::to_string(b);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};
struct ChainCase {
    const char* what;
    std::vector<Pose> parents;  // outermost first, each local to the one before
    glm::vec3 local;            // the leaf's local position
    glm::vec3 world;            // worked out by hand
    glm::vec3 lossy;
};

TEST(Transform, WorldPositionUnderRotatedAndScaledParents) {
    const ChainCase cases[] = {
        {"yawed and scaled parent",
         {{{10, 0, 0}, {0, 90, 0}, {2, 2, 2}}},
         {1, 0, 0},
         {10, 0, -2},
         {2, 2, 2}},
        {"rolled parent with uneven scale",
         {{{0, 0, 0}, {0, 0, 90}, {1, 3, 1}}},
         {1, 1, 0},
         {-3, 1, 0},
         {1, 3, 1}},
        {"pitched grandparent, scaled parent",
         {{{0, 5, 0}, {90, 0, 0}, {1, 1, 1}}, {{0, 0, 2}, {0, 0, 0}, {2, 2, 2}}},
         {0, 0, 1},
         {0, 1, 0},
         {2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        GameObject* leaf = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject* p = nullptr;
            for (const Pose& pose : c.parents) {
                p = p ? &p->add_child("p") : &s.create("p");
                p->transform().set_local_position(pose.position);
                p->transform().set_local_euler_angles(pose.euler);
                p->transform().set_local_scale(pose.scale);
            }
            leaf = &p->add_child("leaf");
        });
        Transform& tr = leaf->transform();
        tr.set_local_position(c.local);
        EXPECT_TRUE(Near(tr.position(), c.world));
        EXPECT_TRUE(Near(tr.lossy_scale(), c.lossy));
        EXPECT_TRUE(Near(glm::vec3(tr.local_to_world() * glm::vec4(0, 0, 0, 1)), c.world));
        EXPECT_TRUE(Near(leaf->parent()->transform().inverse_transform_point(c.world), c.local));

        // Writing the world position finds the local one that lands there.
        tr.set_position({3, -1, 7});
        EXPECT_TRUE(Near(tr.position(), {3, -1, 7}));
        EXPECT_TRUE(Near(tr.transform_point({0, 0, 0}), {3, -1, 7}));
        // And a world rotation survives the parents' rotations.
        glm::quat want = Transform::euler_to_quat({10, 20, 30});
        tr.set_rotation(want);
        EXPECT_TRUE(Same(tr.rotation(), want));
        EXPECT_TRUE(Near(tr.inverse_transform_point(tr.transform_point({1, 2, 3})), {1, 2, 3}));
    }
}

TEST(Transform, RotateAboutOwnAxesOrTheWorlds) {
    struct Case {
        Space space;
        glm::vec3 forward, right;
    };
    // Parent yawed 90 degrees; the child pitches 90 degrees.
    const Case cases[] = {
        {Space::Self, {0, -1, 0}, {0, 0, -1}},  // pitch about its own (yawed) x axis
        {Space::World, {1, 0, 0}, {0, 1, 0}},   // pitch about the world's x axis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space == Space::Self ? "self" : "world");
        TestEngine t;
        GameObject* child = nullptr;
        t.scene_with([&](Scene& s) {
            auto& p = s.create("p");
            p.transform().set_euler_angles({0, 90, 0});
            child = &p.add_child("child");
        });
        child->transform().rotate({90, 0, 0}, c.space);
        EXPECT_TRUE(Near(child->transform().forward(), c.forward));
        EXPECT_TRUE(Near(child->transform().right(), c.right));
    }
}

TEST(Transform, ManySmallTurnsStayAUnitRotationAndAddUp) {
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) { obj = &s.create("obj"); });
    for (int i = 0; i < 10000; ++i) obj->transform().rotate({0, 0.36f, 0});  // 10 turns about y
    glm::quat q = obj->transform().local_rotation();
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(obj->transform().forward(), {0, 0, 1}, 5e-3f));
    for (int i = 0; i < 250; ++i) obj->transform().rotate({0, 0.36f, 0});  // a quarter more
    EXPECT_TRUE(Near(obj->transform().forward(), {1, 0, 0}, 5e-3f));
    EXPECT_NEAR(glm::length(obj->transform().local_rotation()), 1.0f, 1e-5f);
}

TEST(Transform, TranslateInOwnAxesOrTheWorldsIgnoresParentScale) {
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        auto& p = s.create("p");
        p.transform().set_local_scale({2, 2, 2});
        obj = &p.add_child("obj");
        obj->transform().set_euler_angles({0, 90, 0});
    });
    obj->transform().translate({0, 0, 1}, Space::Self);  // along its forward, world +x
    EXPECT_TRUE(Near(obj->transform().position(), {1, 0, 0}));
    obj->transform().translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(obj->transform().position(), {1, 0, 1}));
    EXPECT_TRUE(Near(obj->transform().local_position(), {0.5f, 0, 0.5f}));
}

TEST(Transform, RotateAroundAPointMovesAndTurns) {
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        obj->transform().set_position({2, 0, 0});
    });
    Transform& tr = obj->transform();
    tr.rotate_around({1, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(tr.position(), {1, 0, -1}));
    EXPECT_TRUE(Near(tr.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(tr.euler_angles(), {0, 90, 0}));
    for (int i = 0; i < 3; ++i)
        tr.rotate_around({1, 0, 0}, {0, 2, 0}, 90);  // axis need not be unit
    EXPECT_TRUE(Near(tr.position(), {2, 0, 0}));
    EXPECT_TRUE(Same(tr.rotation(), glm::quat(1, 0, 0, 0)));
    tr.rotate_around({0, 0, 0}, {0, 0, 0}, 45);  // no axis: nothing happens
    EXPECT_TRUE(Near(tr.position(), {2, 0, 0}));
}

TEST(Transform, EulerAnglesApplyZThenXThenYAndRoundTrip) {
    // z, then x, then y: a pitch followed by a yaw points the nose down, not sideways.
    EXPECT_TRUE(Near(Transform::euler_to_quat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(Transform::euler_to_quat({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1}));
    EXPECT_TRUE(Near(Transform::euler_to_quat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));

    struct Case {
        glm::vec3 in, out;  // out: what reading back gives, in [0, 360)
    };
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}}, {{-30, 200, 10}, {330, 200, 10}}, {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{80, 10, 350}, {80, 10, 350}},   {{90, 30, 0}, {90, 30, 0}},
        {{-90, 0, 0}, {270, 0, 0}},   {{0, 720, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(glm::to_string(c.in));
        glm::vec3 back = Transform::quat_to_euler(Transform::euler_to_quat(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // 0 and 360 are the same angle.
        glm::vec3 d = glm::mod(back - c.out + 180.0f, 360.0f) - 180.0f;
        EXPECT_TRUE(Near(d, {0, 0, 0}, 5e-2f)) << glm::to_string(back);
    }
    // At a right-angle pitch only the sum matters; the rotation is still the same.
    glm::quat q = Transform::euler_to_quat({90, 30, 20});
    EXPECT_TRUE(Same(Transform::euler_to_quat(Transform::quat_to_euler(q)), q));
}

TEST(Transform, LookAtTurnsTheForwardToTheTarget) {
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        obj->transform().set_position({1, 0, 1});
    });
    obj->transform().look_at({4, 0, 5});
    EXPECT_TRUE(Near(obj->transform().forward(), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(obj->transform().up(), {0, 1, 0}));
    glm::quat before = obj->transform().rotation();
    obj->transform().look_at({1, 0, 1});  // its own position: no direction, no change
    EXPECT_TRUE(Same(obj->transform().rotation(), before));
}

}  // namespace
}  // namespace rr::platform
