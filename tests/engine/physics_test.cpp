// Colliders: which pairs touch, which pairs count, enter/stay/exit per physics step,
// and callbacks that hide or destroy what they touch.

#include "engine/physics/physics.hpp"

#include <algorithm>
#include <functional>
#include "engine/engine.hpp"
#include "engine/physics/broad_phase.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

namespace rr::platform {
namespace {

using testing::Journal;
using testing::Recorder;
using testing::TestEngine;
using Lines = std::vector<std::string>;

// Checks collider behaviour through what components hear: small scenes of named, recorded objects
// are stepped, and the journal lines are compared with the expected hooks for both sides of a
// pair. Most tests run at 50 frames a second, where a frame is one physics step, and loading a
// scene already runs the first. A test therefore starts its objects apart or empties the journal
// with take() before the change it is about. Later tests let colliders stand still for 60 frames,
// so that the broad phase keeps them apart from moving ones, and then check that changes still
// show at the next step.
Collider& add_collider(GameObject& o, ColliderShape shape, bool trigger) {
    Collider* c = nullptr;
    // Every shape passed in needs a case here, because c is dereferenced right after the switch.
    switch (shape) {
        case ColliderShape::Box:
            c = &o.add_component<BoxCollider>();
            break;
        case ColliderShape::Sphere:
            c = &o.add_component<SphereCollider>();
            break;
        case ColliderShape::Box2D:
            c = &o.add_component<BoxCollider2D>();
            break;
        case ColliderShape::Circle2D:
            c = &o.add_component<CircleCollider2D>();
            break;
        case ColliderShape::Polygon2D:
            c = &o.add_component<PolygonCollider2D>();
            break;
    }
    c->is_trigger = trigger;
    return *c;
}

// A recorded object with one collider, not writing its per-frame hooks.
Collider& body(Scene& s, Journal& j, const char* name, ColliderShape shape, bool trigger,
               glm::vec3 pos = {0, 0, 0}) {
    auto& o = s.create(name);
    // Placed before any step can run, so the collider is never seen at the origin first.
    o.transform().set_position(pos);
    auto& c = add_collider(o, shape, trigger);
    testing::record(o, j).record_frames = false;
    return c;
}

using S = ColliderShape;

TEST(Physics, ShapesTouchWhereTheirGeometrySays) {
    // A is the trigger and B the solid, since a 3D pair of two solids or of two triggers reports
    // nothing and could not show a touch.
    struct Case {
        const char* what;
        S a;                // a trigger at the origin
        glm::vec3 a_euler;  // its rotation
        glm::vec3 a_scale;
        S b;  // a solid collider
        glm::vec3 b_pos;
        glm::vec3 b_scale;
        bool touch;
    };
    // Unscaled boxes have half size 0.5 and unscaled spheres radius 0.5, so two of them side by
    // side touch up to a distance of 1; tiny makes a sphere of radius 0.05.
    const glm::vec3 one{1, 1, 1}, none{0, 0, 0}, tiny{0.1f, 0.1f, 0.1f};
    // Diagonal spheres at 0.7 are 0.99 apart and touch; at 0.72 they are 1.02 apart. A sphere at
    // 0.85 is 0.495 from the box corner, at 0.9 it is 0.57. A box turned by 45 degrees reaches
    // 0.707 along the axis, so 0.6 is inside and a box at 1.15 is met (0.707 + 0.5). Its old
    // corner direction now faces a flat side at 0.5, while (0.6, 0, 0.6) lies 0.85 out: the bounds
    // overlap there but the shapes do not.
    const Case cases[] = {
        {"boxes side by side, just touching", S::Box, none, one, S::Box, {0.99f, 0, 0}, one, true},
        {"boxes apart", S::Box, none, one, S::Box, {1.01f, 0, 0}, one, false},
        {"stretched box reaches", S::Box, none, {3, 1, 1}, S::Box, {1.9f, 0, 0}, one, true},
        {"spheres near on the diagonal",
         S::Sphere,
         none,
         one,
         S::Sphere,
         {0.7f, 0.7f, 0},
         one,
         true},
        {"spheres apart on the diagonal",
         S::Sphere,
         none,
         one,
         S::Sphere,
         {0.72f, 0.72f, 0},
         one,
         false},
        {"sphere reaches a box corner", S::Sphere, none, one, S::Box, {0.85f, 0.85f, 0}, one, true},
        {"sphere misses a box corner", S::Sphere, none, one, S::Box, {0.9f, 0.9f, 0}, one, false},
        {"sphere scaled by its largest axis",
         S::Sphere,
         none,
         {1, 2, 1},
         S::Sphere,
         {0, 1.4f, 0},
         one,
         true},
        {"turned box holds a point on its axis",
         S::Box,
         {0, 45, 0},
         one,
         S::Sphere,
         {0.6f, 0, 0},
         tiny,
         true},
        {"turned box misses its old corner",
         S::Box,
         {0, 45, 0},
         one,
         S::Sphere,
         {0.6f, 0, 0.6f},
         tiny,
         false},
        {"turned box against a box", S::Box, {0, 45, 0}, one, S::Box, {1.15f, 0, 0}, one, true},
        {"turned box misses a box by its old corner",
         S::Box,
         {0, 45, 0},
         one,
         S::Box,
         {0.6f, 0, 0.6f},
         {0.2f, 0.2f, 0.2f},
         false},
        {"2D ignores depth", S::Box2D, none, one, S::Circle2D, {0.85f, 0.85f, 5}, one, true},
        {"2D circle misses a square corner",
         S::Box2D,
         none,
         one,
         S::Circle2D,
         {0.9f, 0.9f, 0},
         one,
         false},
        {"2D turned square misses its old corner",
         S::Box2D,
         {0, 0, 45},
         one,
         S::Circle2D,
         {0.6f, 0.6f, 0},
         tiny,
         false},
        {"2D turned square holds a point on its axis",
         S::Box2D,
         {0, 0, 45},
         one,
         S::Circle2D,
         {0.6f, 0, 0},
         tiny,
         true},
        {"2D circles", S::Circle2D, none, one, S::Circle2D, {0.7f, 0.7f, -3}, one, true},
        {"2D and 3D never meet", S::Box2D, none, one, S::Box, none, one, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t({}, 50.0);
        t.scene_with([&](Scene& s) {
            auto& a = body(s, j, "A", c.a, true);
            // Turned and scaled before the scene's first step, so that step already sees the final
            // geometry and no later frame is needed.
            a.transform().set_euler_angles(c.a_euler);
            a.transform().set_local_scale(c.a_scale);
            auto& b = body(s, j, "B", c.b, false, c.b_pos);
            b.transform().set_local_scale(c.b_scale);
        });
        // The text also matches "A:trigger_enter_2d", so one check serves the 2D and the 3D cases.
        EXPECT_EQ(!j.with("A:trigger_enter").empty(), c.touch);
    }
}

// Two shapes with their trigger flags and the hooks expected of them. The names leave out the
// object, as both sides must hear the same hook.
struct PairCase {
    const char* what;
    S a, b;
    bool a_trigger, b_trigger;
    const char *enter, *stay, *exit;  // hook names, empty when the pair never counts
};

TEST(Physics, EnterStayExitStepByStepForThePairsThatCount) {
    const PairCase cases[] = {
        {"3D trigger and solid", S::Box, S::Sphere, true, false, "trigger_enter", "trigger_stay",
         "trigger_exit"},
        {"3D solid and trigger", S::Sphere, S::Box, false, true, "trigger_enter", "trigger_stay",
         "trigger_exit"},
        {"2D trigger and solid", S::Box2D, S::Circle2D, true, false, "trigger_enter_2d",
         "trigger_stay_2d", "trigger_exit_2d"},
        {"2D solids collide", S::Box2D, S::Box2D, false, false, "collision_enter_2d", "",
         "collision_exit_2d"},
        {"3D solids ignore each other", S::Box, S::Box, false, false, "", "", ""},
        {"3D triggers ignore each other", S::Box, S::Sphere, true, true, "", "", ""},
        {"2D triggers ignore each other", S::Circle2D, S::Box2D, true, true, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t({}, 50.0);  // one physics step per frame
        Collider* b = nullptr;
        t.scene_with([&](Scene& s) {
            body(s, j, "A", c.a, c.a_trigger);
            // Starts 5 away, so the pair is apart during the step that loading runs and the enter
            // falls in a known frame.
            b = &body(s, j, "B", c.b, c.b_trigger, {5, 0, 0});
        });
        // A was made first and its line is expected first. An empty hook name expects silence, as
        // for the stay of two 2D solids.
        auto both = [](const std::string& hook) {
            return hook.empty() ? Lines{} : Lines{"A:" + hook + ":B", "B:" + hook + ":A"};
        };
        j.take();
        b->transform().set_position({0.2f, 0, 0});
        t.frame();
        // take() returns the lines and clears them, so each comparison covers exactly one step and
        // a stray extra event would fail it.
        EXPECT_EQ(j.take(), both(c.enter));
        t.frame();
        EXPECT_EQ(j.take(), both(c.stay));
        t.frame();
        EXPECT_EQ(j.take(), both(c.stay));
        b->transform().set_position({5, 0, 0});
        t.frame();
        EXPECT_EQ(j.take(), both(c.exit));
        t.frame();
        // The exit is told once; after it the pair is forgotten.
        EXPECT_TRUE(j.take().empty());
    }
}

TEST(Physics, AColliderAtAPositionThatIsNotANumberTouchesNothing) {
    Journal j;
    TestEngine t({}, 50.0);
    Collider* lost = nullptr;
    t.scene_with([&](Scene& s) {
        body(s, j, "A", S::Box, true);
        body(s, j, "B", S::Box, false, {0.5f, 0, 0});
        // The fillers give the broad phase many colliders to hold beside the lost one. At y = 3
        // they are clear of A and B, and being solids they ignore each other.
        for (int i = 0; i < 40; ++i) body(s, j, "filler", S::Sphere, false, {float(i), 3, 0});
        lost = &body(s, j, "Lost", S::Sphere, false, {0, -5, 0});
    });
    j.take();
    // Comparisons with a NaN are false, so an overlap test phrased as "not apart" would report
    // this sphere as touching everything.
    lost->transform().set_position({std::nanf(""), 0, 0});
    t.frames(3);
    EXPECT_TRUE(j.with("Lost:trigger").empty());
    // Three frames are three steps, so the pair A and B must give one stay for each, without a
    // break.
    EXPECT_EQ(j.with("A:trigger_stay:B").size(), 3u) << "the others go on as before";
}

// Bounds are kept from step to step while nothing they come from changes: each way a
// collider can move in the world must show in the next reading.
TEST(Physics, WorldBoundsFollowEveryChangeOfWhatTheyComeFrom) {
    TestEngine t({}, 50.0);
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
    BoxCollider* box = nullptr;
    t.scene_with([&](Scene& s) {
        root = &s.create("Root");
        mid = &root->add_child("Mid");
        leaf = &mid->add_child("Leaf");
        other = &s.create("Other");
        box = &leaf->add_component<BoxCollider>();
    });
    // Reads the bounds straight from the collider, with no step between a change and the reading.
    auto centre = [&] { return box->world_bounds().center; };
    auto half = [&] { return box->world_bounds().half; };
    ASSERT_EQ(centre(), glm::vec3(0));
    // The changes add up: each case starts from the state the ones before it left, so their order
    // matters.
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 centre, half;
    };
    // With the root at y = 2 and the middle scaled by 2, the leaf's local (1, 0, 0) lands at (2,
    // 2, 0) with half size 1. A size of 2 doubles that, and a centre of (0, 0, 1) adds 2 in z.
    // Under the new parent the local pose is kept and the scale is gone: (1, 0, 1) with half 1. A
    // quarter turn about y takes (1, 0, 1) to (1, 0, -1).
    const std::vector<Case> cases = {
        {"its own object moves", [&] { leaf->transform().set_local_position({1, 0, 0}); },
         {1, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"a grandparent moves", [&] { root->transform().set_position({0, 2, 0}); },
         {1, 2, 0}, {0.5f, 0.5f, 0.5f}},
        {"a parent is scaled", [&] { mid->transform().set_local_scale({2, 2, 2}); },
         {2, 2, 0}, {1, 1, 1}},
        {"the collider grows", [&] { box->size = {2, 2, 2}; }, {2, 2, 0}, {2, 2, 2}},
        {"the collider's centre moves", [&] { box->center = {0, 0, 1}; }, {2, 2, 2}, {2, 2, 2}},
        {"its object moves to another parent", [&] { leaf->set_parent(other, false); },
         {1, 0, 1}, {1, 1, 1}},
        {"the new parent turns",
         [&] { other->transform().set_rotation(Transform::euler_to_quat({0, 90, 0})); },
         {1, 0, -1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A frame first, so that bounds worked out in the step are already kept when the change
        // comes; a stale copy would then show.
        t.frame();
        c.change();
        const glm::vec3 got = centre();
        EXPECT_NEAR(got.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(got.y, c.centre.y, 1e-4f);
        EXPECT_NEAR(got.z, c.centre.z, 1e-4f);
        // One axis is enough, since the expected boxes are cubes in all the cases.
        EXPECT_NEAR(half().x, c.half.x, 1e-4f);
    }
}

// Moves its object a little back and forth every step: it never stands still.
struct Jitter : Component {
    float sign = 1.0f;
    void fixed_update() override {
        // The shift is 0.001 up and then 0.001 down, so the object changes at each step without
        // drifting away from its place.
        transform().translate({0, 0.001f * sign, 0}, Space::World);
        sign = -sign;
    }
};

// Colliders that have stood still a while are kept apart from the moving ones; every way
// one of them can change must show at the very next step, as it would for a moving one.
TEST(Physics, StandingCollidersChangeAtTheNextStep) {
    // Handles to the parts a case may change. They are filled during setup and belong to a single
    // case's scene.
    struct World {
        Collider *zone, *post, *wall, *runner;
        GameObject *base, *far, *hidden;
    };
    // The lines of both sides for one event, as a pair that counts is told to both objects.
    auto pair = [](const std::string& a, const std::string& hook, const std::string& b) {
        return Lines{a + ":" + hook + ":" + b, b + ":" + hook + ":" + a};
    };
    // Sorted, as are the lines heard, so a case fixes which events occur and not the order in
    // which different pairs are told.
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    const Lines stay = pair("Post", "trigger_stay", "Zone");
    // The change may run frames itself; the lines compared are still those of the one frame after
    // it returns.
    struct Case {
        const char* what;
        std::function<void(World&, TestEngine&, Journal&)> change;
        Lines heard;  // the trigger lines of the step after the change
    };
    // The zone, the post and the hidden solid are at the origin, the wall at x = 10 and the runner
    // at x = -20. A zone of size 22 reaches to x = 11 and -11, so it meets the wall, whose near
    // side is at 9.5, but not the runner. A post that is disabled, hidden or destroyed leaves
    // without a line, while one that moves off or becomes a trigger gives an exit to both sides.
    const Case cases[] = {
        {"nothing changes: the standing pair goes on touching", [](World&, TestEngine&, Journal&) {},
         join({stay})},
        {"a standing wall moves onto the zone",
         [](World& w, TestEngine&, Journal&) { w.wall->transform().set_position({0, 0, 0}); },
         join({stay, pair("Wall", "trigger_enter", "Zone")})},
        {"the zone moves off the post onto the wall",
         [](World& w, TestEngine&, Journal&) { w.zone->transform().set_position({10, 0, 0}); },
         join({pair("Post", "trigger_exit", "Zone"), pair("Wall", "trigger_enter", "Zone")})},
        {"the post is disabled", [](World& w, TestEngine&, Journal&) { w.post->set_enabled(false); },
         {}},
        {"the post's object is hidden",
         [](World& w, TestEngine&, Journal&) { w.post->game_object().set_active(false); }, {}},
        {"the post is disabled, then enabled again a step later",
         [](World& w, TestEngine& t, Journal& j) {
             // The frame in between lets a step run without the post. The touch then has to begin
             // with an enter rather than go on as a stay.
             w.post->set_enabled(false);
             t.frame();
             j.take();
             w.post->set_enabled(true);
         },
         join({pair("Post", "trigger_enter", "Zone")})},
        {"the post is destroyed",
         [](World& w, TestEngine& t, Journal&) { t->destroy_immediate(w.post->game_object()); }, {}},
        {"the post turns into a trigger",
         [](World& w, TestEngine&, Journal&) { w.post->is_trigger = true; },
         join({pair("Post", "trigger_exit", "Zone")})},
        {"the zone grows onto the wall",
         [](World& w, TestEngine&, Journal&) { w.zone->size = glm::vec3(22, 2, 2); },
         join({stay, pair("Wall", "trigger_enter", "Zone")})},
        {"the post's parent moves away",
         [](World& w, TestEngine&, Journal&) { w.base->transform().set_position({0, 0, 50}); },
         join({pair("Post", "trigger_exit", "Zone")})},
        {"the post moves under another parent",
         [](World& w, TestEngine&, Journal&) { w.post->game_object().set_parent(w.far, false); },
         join({pair("Post", "trigger_exit", "Zone")})},
        {"a hidden solid in the zone is shown",
         [](World& w, TestEngine&, Journal&) { w.hidden->set_active(true); },
         join({stay, pair("Hidden", "trigger_enter", "Zone")})},
        {"a moving body runs into the zone",
         [](World& w, TestEngine&, Journal&) { w.runner->transform().set_position({0, 0, 0}); },
         join({stay, pair("Runner", "trigger_enter", "Zone")})},
        {"a new body appears in the zone",
         [](World&, TestEngine& t, Journal& j) { body(*t->active_scene(), j, "New", S::Box, false); },
         join({stay, pair("New", "trigger_enter", "Zone")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t({}, 50.0);  // one physics step per frame
        World w{};
        // Five rows of eight, 7 apart: x from 0 to 49 and z from 30 to 58, so they touch neither
        // each other nor the zone in any case.
        constexpr int kFillers = 40;
        t.scene_with([&](Scene& s) {
            w.zone = &body(s, j, "Zone", S::Box, true);
            w.base = &s.create("Base");
            w.far = &s.create("Far");
            // A parent 50 away: a post that keeps its local pose when moved under it is taken out
            // of the zone.
            w.far->transform().set_position({0, 0, -50});
            // Built by hand, since body() makes objects without a parent and the post needs one
            // that a case can move.
            GameObject& post = w.base->add_child("Post");
            w.post = &add_collider(post, S::Box, false);
            testing::record(post, j).record_frames = false;
            w.wall = &body(s, j, "Wall", S::Box, false, {10, 0, 0});
            w.hidden = &body(s, j, "Hidden", S::Box, false).game_object();
            // Hidden before the first step, so it has touched nothing yet and is not among the
            // standing colliders counted below.
            w.hidden->set_active(false);
            w.runner = &body(s, j, "Runner", S::Sphere, false, {-20, 0, 0});
            // Keeps the runner among the moving colliders, so the cases also cover a moving one
            // meeting a standing one.
            w.runner->game_object().add_component<Jitter>();
            // Standing colliders spread over many cells of the ground.
            for (int i = 0; i < kFillers; ++i)
                body(s, j, "Filler", S::Sphere, false, {float(i % 8) * 7.0f, 0, 30.0f + float(i / 8) * 7.0f});
        });
        // Long enough for the colliders that do not move to be counted as standing, which the two
        // assertions confirm before the case begins.
        t.frames(60);
        // The zone, the post and the wall are the three; the runner is the one that moves.
        ASSERT_EQ(t->broad_phase().standing_count(), 3u + kFillers);
        ASSERT_EQ(t->broad_phase().moving_count(), 1u);
        j.take();
        c.change(w, t, j);
        t.frame();
        Lines heard = j.with("trigger");
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, c.heard);
    }
}

// Bodies that come to rest where they touch the standing ones and each other join them
// without a break in their touches: stay after stay, no exit and enter again.
TEST(Physics, BodiesComingToRestKeepTouchingAsTheyJoinTheStandingOnes) {
    Journal j;
    TestEngine t({}, 50.0);  // one physics step per frame
    t.scene_with([&](Scene& s) {
        body(s, j, "Zone", S::Box, true);
        for (int i = 0; i < 40; ++i)
            body(s, j, "Filler", S::Sphere, false, {float(i % 8) * 7.0f, 0, 30.0f + float(i / 8) * 7.0f});
    });
    t.frames(60);
    ASSERT_EQ(t->broad_phase().standing_count(), 41u);
    // Added to a scene that is already running, so its first step is the next frame, among
    // colliders that already stand.
    Collider& crate = body(*t->active_scene(), j, "Crate", S::Box, false);
    // Half a unit off, it overlaps the crate and the zone alike, but beacon and zone are both
    // triggers and ignore each other. That leaves two pairs, each told to two sides.
    body(*t->active_scene(), j, "Beacon", S::Sphere, true, {0.5f, 0, 0});
    t.frame();
    Lines heard = j.with("trigger");
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"Beacon:trigger_enter:Crate", "Crate:trigger_enter:Beacon",
                            "Crate:trigger_enter:Zone", "Zone:trigger_enter:Crate"}));
    j.take();
    // During these frames the crate and the beacon pass from moving to standing, the moment at
    // which a pair could be lost or found twice.
    t.frames(60);
    EXPECT_EQ(t->broad_phase().standing_count(), 43u);
    EXPECT_EQ(t->broad_phase().moving_count(), 0u);
    heard = j.with("trigger");
    // 60 steps with two pairs and two sides each give 240 lines. A lost or doubled touch changes
    // the count, and an exit followed by an enter fails the check on each line.
    EXPECT_EQ(heard.size(), 60u * 4u);
    for (const std::string& line : heard) EXPECT_NE(line.find("trigger_stay"), std::string::npos) << line;
    // Once standing, the one that moves off leaves its touches at the next step.
    j.take();
    // Leaves both of its pairs at once. The beacon and the zone stay standing and still have to
    // hear their exits.
    crate.transform().set_position({-20, 0, 0});
    t.frame();
    heard = j.with("trigger");
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"Beacon:trigger_exit:Crate", "Crate:trigger_exit:Beacon",
                            "Crate:trigger_exit:Zone", "Zone:trigger_exit:Crate"}));
}

// A standing box turned about one of its own axes (the quick turn wheels and spinners take)
// has its new bounds at the next step too.
TEST(Physics, AStandingBoxTurnedAboutItsOwnAxisTouchesWhatItReachesNow) {
    Journal j;
    TestEngine t({}, 50.0);
    Collider* bar = nullptr;
    t.scene_with([&](Scene& s) {
        bar = &body(s, j, "Bar", S::Box, true);
        // Ten long in x and one wide in z, so it ends at z = 0.5 while the ball begins at z = 3.5.
        bar->size = glm::vec3(10, 1, 1);
        body(s, j, "Ball", S::Sphere, false, {0, 0, 4});
    });
    t.frames(60);
    ASSERT_EQ(t->broad_phase().standing_count(), 2u);
    j.take();
    // After the quarter turn the long side lies along z and reaches 5, over the ball at 4. Bounds
    // kept from before the turn would miss it.
    bar->transform().rotate({0, 90, 0});
    t.frame();
    Lines heard = j.with("trigger");
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"Ball:trigger_enter:Bar", "Bar:trigger_enter:Ball"}));
}

TEST(Physics, NoStepNoEventsAtTimeScaleZero) {
    Journal j;
    TestEngine t({}, 50.0);
    Collider* b = nullptr;
    t.scene_with([&](Scene& s) {
        body(s, j, "A", S::Box, true);
        b = &body(s, j, "B", S::Box, false, {5, 0, 0});
    });
    j.take();
    t->set_time_scale(0);
    // Moved onto A while no step runs. The overlap is found by the first step after the time scale
    // returns to 1, as the touch is judged from the current poses.
    b->transform().set_position({0, 0, 0});
    t.frames(5);
    EXPECT_TRUE(j.take().empty());
    t->set_time_scale(1);
    t.frame();
    // One enter for each side: the five stopped frames neither lose the touch nor save up further
    // ones.
    EXPECT_EQ(j.with("trigger_enter").size(), 2u);
}

TEST(Physics, OnlyActiveEnabledCollidersTakePart) {
    Journal j;
    TestEngine t({}, 50.0);
    Collider *a = nullptr, *b = nullptr;
    t.scene_with([&](Scene& s) {
        a = &body(s, j, "A", S::Box, true);
        b = &body(s, j, "B", S::Box, false);
        // The two ways to be left out: here the component is disabled, and further down C's whole
        // object is inactive.
        b->set_enabled(false);
        auto& c = body(s, j, "C", S::Sphere, false);
        c.game_object().set_active(false);
    });
    t.frames(3);
    EXPECT_TRUE(j.with("trigger").empty());
    b->set_enabled(true);
    t.frame();
    EXPECT_EQ(j.with("trigger"), (Lines{"A:trigger_enter:B", "B:trigger_enter:A"}));
    j.take();
    // Hidden mid-overlap: no exit reaches it; shown again, it enters again.
    b->game_object().set_active(false);
    t.frames(2);
    EXPECT_TRUE(j.with("trigger").empty());
    j.take();
    b->game_object().set_active(true);
    t.frame();
    EXPECT_EQ(j.with("trigger_enter").size(), 2u);
    (void)a;
}

// Pays once per touch and hides its own object.
struct Coin : Component {
    int* paid;
    explicit Coin(int* p) : paid(p) {}
    // Counts before hiding, so a second call in the same step would show up as a second payment.
    void on_trigger_enter(Collider&) override {
        ++*paid;
        game_object().set_active(false);
    }
};
// Picks up what it touches: pays and hides the other object.
struct Picker : Component {
    int* paid;
    explicit Picker(int* p) : paid(p) {}
    void on_trigger_enter(Collider& other) override {
        ++*paid;
        // Here the object that goes is the other one, so the step has to check both sides of a
        // pair before it tells the next event.
        other.game_object().set_active(false);
    }
};

TEST(Physics, ACoinHiddenByItsFirstTouchPaysOnceWhenTwoCollidersTouchIt) {
    // Decides which side carries the script: the coin, which hides itself, or the robot, which
    // hides the coin.
    for (bool coin_pays : {true, false}) {
        for (bool coin_first : {true, false}) {  // which object's colliders were made first
            // The leading colons reach the test library's Message; a plain testing here names the
            // namespace of Journal and TestEngine.
            SCOPED_TRACE(::testing::Message()
                         << (coin_pays ? "coin pays" : "robot picks up")
                         << (coin_first ? ", coin made first" : ", robot made first"));
            TestEngine t({}, 50.0);
            int paid = 0;
            GameObject *coin = nullptr, *robot = nullptr;
            t.scene_with([&](Scene& s) {
                auto make_coin = [&] {
                    coin = &s.create("Coin");
                    // Starts away from the robot, so the step run by loading pays nothing.
                    coin->transform().set_position({5, 0, 0});
                    add_collider(*coin, S::Sphere, true);
                    if (coin_pays) coin->add_component<Coin>(&paid);
                };
                if (coin_first) make_coin();
                robot = &s.create("Robot");
                add_collider(*robot, S::Box, false);
                add_collider(*robot, S::Sphere, false);  // a second collider of the same body
                if (!coin_pays) robot->add_component<Picker>(&paid);
                if (!coin_first) make_coin();
            });
            // Overlaps the robot's box and its sphere in the same step, so two enters fall due
            // together. The first one hides the coin and the second must then be dropped,
            // whichever object was made first.
            coin->transform().set_position({0, 0, 0});
            t.frames(3);
            EXPECT_EQ(paid, 1);
            EXPECT_FALSE(coin->active_self());
        }
    }
}

TEST(Physics, AComponentWhoseObjectWasHiddenEarlierInTheStepHearsNothing) {
    Journal j;
    TestEngine t({}, 50.0);
    t.scene_with([&](Scene& s) {
        auto& robot = s.create("Robot");  // made first: its side of the pair is told first
        robot.transform().set_position({5, 0, 0});
        add_collider(robot, S::Box, false);
        // A label of its own tells this recorder's lines from those of the second one on the same
        // object.
        auto& hider = testing::record(robot, j, "hider");
        hider.record_frames = false;
        // Captures the object behind the reference, not the local name, so the action still works
        // after the setup has returned.
        hider.actions["trigger_enter"] = [&robot] { robot.set_active(false); };
        // Added after the hider, so it would be told second. By then its object is hidden and it
        // must hear nothing.
        testing::record(robot, j, "after").record_frames = false;
        body(s, j, "Zone", S::Box, true);
    });
    j.take();
    t->find("Robot")->transform().set_position({0, 0, 0});
    t.frame();
    Lines lines = j.take();
    // The hider hears the event once, which shows that the touch did happen and the silence of the
    // others is not for want of one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hider:trigger_enter:Zone"), 1);
    EXPECT_TRUE(j.with("after:trigger").empty());
    for (auto& l : lines) EXPECT_EQ(l.find("after:trigger"), std::string::npos) << l;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Zone:trigger_enter:Robot"), 0)
        << "the robot left before the zone's turn";
}

TEST(Physics, AColliderDestroyedByACallbackTakesItsEventsAlong) {
    Journal j;
    TestEngine t({}, 50.0);
    GameObject* doomed = nullptr;
    t.scene_with([&](Scene& s) {
        auto& killer = body(s, j, "Killer", S::Box, true);
        doomed = &s.create("Doomed");
        doomed->transform().set_position({5, 0, 0});
        add_collider(*doomed, S::Box, false);
        // Two colliders on one object give two pairs with the killer, and the second is still due
        // when the first callback destroys the object.
        add_collider(*doomed, S::Sphere, false);
        testing::record(*doomed, j).record_frames = false;
        killer.game_object().get_component<Recorder>()->actions["trigger_enter"] = [&] {
            // std::exchange clears doomed before the destruction starts, so a second call of this
            // action finds null and does nothing.
            if (doomed) t->destroy_immediate(*std::exchange(doomed, nullptr));
        };
    });
    j.take();
    doomed->transform().set_position({0, 0, 0});
    t.frames(3);
    Lines lines = j.take();
    // Once and not twice: the pair of the second collider goes together with the object.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Killer:trigger_enter:Doomed"), 1);
    // The killer was made first and is told first, so the doomed object is gone before its own
    // side comes up.
    for (auto& l : lines) EXPECT_EQ(l.find("Doomed:trigger"), std::string::npos) << l;
    EXPECT_TRUE(j.with("exit").empty());
}

// Destroyed between steps (at once, or at the end of a frame), a collider's pairs go with
// it: the other side hears no exit, the other pairs go on, and a collider made in its place
// (often at its very address) enters afresh.
TEST(Physics, AColliderDestroyedBetweenStepsTakesItsPairsAlong) {
    for (bool at_once : {true, false}) {
        SCOPED_TRACE(at_once ? "destroyed at once" : "destroyed at the end of a frame");
        Journal j;
        TestEngine t({}, 50.0);  // one physics step per frame
        GameObject* gone = nullptr;
        Scene& s = t.scene_with([&](Scene& sc) {
            body(sc, j, "Trigger", S::Box, true);
            gone = &body(sc, j, "Gone", S::Sphere, false).game_object();
            body(sc, j, "Stays", S::Sphere, false);
        });
        t.frame();
        // Loading ran the enter step, so this frame gives one stay for each of the two solids
        // inside the trigger.
        ASSERT_EQ(j.with("Trigger:trigger_stay").size(), 2u);
        if (at_once) {
            t->destroy_immediate(*gone);
        } else {
            // Takes effect at the end of a frame, so one has to run before the new collider is
            // made; its lines are dropped by the take() below.
            t->destroy(*gone);
            t.frame();
        }
        // The same shape at the same place as the destroyed one, so a pair remembered by address
        // or position would go on as a stay.
        body(s, j, "New", S::Sphere, false);
        j.take();
        t.frame();
        // The text matches the trigger lines of all objects, so a line from or about the destroyed
        // one would show up here as an extra entry.
        EXPECT_EQ(j.with(":trigger_"),
                  (Lines{"Trigger:trigger_stay:Stays", "Stays:trigger_stay:Trigger",
                         "Trigger:trigger_enter:New", "New:trigger_enter:Trigger"}));
    }
}

TEST(Physics, RigidBodiesMoveUnlessKinematic) {
    Journal j;
    TestEngine t({}, 50.0);
    RigidBody *moving = nullptr, *kinematic = nullptr;
    t.scene_with([&](Scene& s) {
        body(s, j, "Gate", S::Box, false, {2, 0, 0});
        auto& m = body(s, j, "Mover", S::Sphere, true, {0, 0, 0});
        moving = &m.game_object().add_component<RigidBody>();
        moving->velocity = {5, 0, 0};  // 0.1 per step
        // Degrees per second: 90 * 0.02 turns it by 1.8 degrees in a step.
        moving->angular_velocity = {0, 90, 0};
        auto& k = s.create("Still");
        kinematic = &k.add_component<RigidBody>();
        kinematic->is_kinematic = true;
        kinematic->velocity = {5, 0, 0};
    });
    // The first frame already stepped once.
    t.frames(9);
    // Ten steps in all: 10 * 0.1 = 1.0 along x and 10 * 1.8 = 18 degrees about y.
    EXPECT_NEAR(moving->transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(moving->transform().euler_angles().y, 18.0f, 1e-2f);
    // It has the same velocity as the mover, so its staying exactly at the origin is due to the
    // kinematic flag alone.
    EXPECT_EQ(kinematic->transform().position(), glm::vec3(0, 0, 0));
    // Brings the mover to x = 5, well past x = 3, where it stops touching the gate.
    t.frames(40);  // through the gate and out the other side
    EXPECT_EQ(j.with("Mover:trigger_enter:Gate").size(), 1u);
    EXPECT_EQ(j.with("Mover:trigger_exit:Gate").size(), 1u);
    // The sphere (radius 0.5) overlaps the box (half 0.5) for centres within 1.0 of it:
    // 21 steps with the touching ends counted, one of them the enter and one the exit step.
    EXPECT_NEAR(static_cast<double>(j.with("Mover:trigger_stay:Gate").size()), 20.0, 1.0);
}

}  // namespace
}  // namespace rr::platform
