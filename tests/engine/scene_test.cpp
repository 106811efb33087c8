// The build list, scene loads by name and index, objects kept across loads, and
// background loads held back until activation is allowed.

#include "engine/engine.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

namespace rr::platform {
namespace {

using testing::Journal;
using testing::Recorder;
using testing::TestEngine;

// Alpha (index 0) and Beta (index 3); each holds one recorded object named after it.
// Alpha also holds "Keeper", which asks to be kept across loads when it wakes (so a
// second load of Alpha makes a second one: the game's singletons deal with that).
struct Keeper : Component {
    // Waking this object takes it out of the scene whose roots are being woken and puts it in the
    // persistent scene, so the root list changes under the loop that walks it.
    void awake() override { engine().dont_destroy_on_load(game_object()); }
};

// The builders and the recorders they create keep a reference to `j`, so the journal has to
// outlive the engine. The tests declare it before their TestEngine for that reason.
BuildList two_scenes(Journal& j) {
    BuildList list;
    list.add(0, "Alpha", [&j](Scene& s) {
        // First, so that the roots after it shift when it leaves the scene while waking.
        auto& k = s.create("Keeper");
        k.add_component<Keeper>();
        testing::record(k, j);
        k.add_child("KeeperChild");
        testing::record(s.create("Alpha"), j);
    });
    // Index 3 leaves 1 and 2 empty, which gives the unknown-scene test a gap to ask for and shows
    // that build indexes need not be contiguous.
    list.add(3, "Beta", [&j](Scene& s) { testing::record(s.create("Beta"), j); });
    return list;
}

TEST(Scenes, LoadByNameOrIndexReplacesTheSceneAtTheNextFrame) {
    Journal j;
    TestEngine t(two_scenes(j));
    EXPECT_EQ(t->active_scene(), nullptr);
    t.load("Alpha");
    ASSERT_NE(t->active_scene(), nullptr);
    EXPECT_EQ(t->active_scene()->name(), "Alpha");
    EXPECT_EQ(j.with("Alpha:start").size(), 1u) << "every root wakes, also after one that left";
    EXPECT_EQ(t->active_scene()->build_index(), 0);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a raw pointer would dangle.
    Ref<GameObject> alpha(t->find("Alpha"));
    ASSERT_TRUE(alpha);

    ASSERT_TRUE(t->load_scene(3));
    EXPECT_EQ(t->active_scene()->name(), "Alpha") << "nothing changes before the next frame";
    // Drops the lines from Alpha's own waking, so the journal starts with what the next frame's
    // scene change writes.
    j.take();
    t.frame();
    EXPECT_EQ(t->active_scene()->name(), "Beta");
    EXPECT_EQ(t->active_scene()->build_index(), 3);
    EXPECT_FALSE(alpha);
    std::vector<std::string> lines = j.take();
    // Only the order of the change itself is pinned: the old scene is disabled and destroyed
    // before the new one wakes. Lines from the rest of that frame follow and are left out of the
    // comparison.
    std::vector<std::string> head(lines.begin(), lines.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"Alpha:on_disable", "Alpha:on_destroy", "Beta:awake",
                                              "Beta:on_enable"}));

    ASSERT_TRUE(t->load_scene("Alpha"));
    t.frame();
    EXPECT_EQ(t->active_scene()->name(), "Alpha");
}

TEST(Scenes, AnUnknownSceneIsLoggedAndChangesNothing) {
    struct Case {
        const char* what;
        // Returns whether the engine took the request. The background variants turn their pointer
        // into a bool, null meaning refused, so one EXPECT_FALSE serves both kinds.
        std::function<bool(Engine&)> load;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown name", [](Engine& e) { return e.load_scene("Gamma"); },
         "Scene 'Gamma' couldn't be loaded because it has not been added to the build list"},
        {"index in a gap", [](Engine& e) { return e.load_scene(1); },
         "Scene with build index 1 couldn't be loaded because it is not in the build list"},
        {"negative index", [](Engine& e) { return e.load_scene(-1); }, "build index -1"},
        {"background, unknown name",
         [](Engine& e) { return e.load_scene_async("gamma") != nullptr; },
         "Scene 'gamma' couldn't be loaded"},
        {"background, unknown index", [](Engine& e) { return e.load_scene_async(9) != nullptr; },
         "build index 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        TestEngine t(two_scenes(j));
        t.load("Alpha");
        Ref<GameObject> alpha(t->find("Alpha"));
        j.take();
        EXPECT_FALSE(c.load(t.engine()));
        EXPECT_TRUE(t.logged_error(c.logged));
        // Three frames give a wrongly queued request time to show: a plain load arrives after one
        // frame and a background load after two.
        t.frames(3);
        EXPECT_EQ(t->active_scene()->name(), "Alpha");
        EXPECT_TRUE(alpha);
        EXPECT_TRUE(j.with("on_disable").empty());
    }
}

TEST(Scenes, ABadRequestAfterAGoodOneLeavesTheGoodOnePending) {
    Journal j;
    TestEngine t(two_scenes(j));
    t.load("Alpha");
    EXPECT_TRUE(t->load_scene("Beta"));
    // The refused request returns false without clearing the one already waiting, so the single
    // frame that follows still brings Beta.
    EXPECT_FALSE(t->load_scene("Nope"));
    t.frame();
    EXPECT_EQ(t->active_scene()->name(), "Beta");
}

TEST(Scenes, KeptObjectsSurviveLoadsWithTheirChildren) {
    Journal j;
    TestEngine t(two_scenes(j));
    t.load("Alpha");
    Ref<GameObject> keeper(t->find("Keeper"));
    ASSERT_TRUE(keeper);
    // The move has already happened by the time the first load is over; the object doesn't wait
    // for the next scene change to leave Alpha.
    EXPECT_EQ(&keeper->scene(), &t->persistent_scene());
    j.take();
    t->load_scene("Beta");
    t.frame();
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(keeper->active_in_hierarchy());
    EXPECT_EQ(keeper->child(0).name(), "KeeperChild");
    EXPECT_EQ(t->find("Keeper"), keeper.get());
    EXPECT_NE(t->find("Beta"), nullptr);
    // The prefix also matches on_enable, so this shows as well that the object isn't enabled a
    // second time.
    EXPECT_TRUE(j.with("Keeper:on_").empty()) << "a kept object is neither disabled nor destroyed";
    EXPECT_EQ(j.with("Keeper:update").size(), 1u) << "and it keeps running";
    auto scenes = t->loaded_scenes();
    EXPECT_EQ(scenes, (std::vector<Scene*>{t->active_scene(), &t->persistent_scene()}));
}

TEST(Scenes, ObjectsKeptWhileTheSceneIsBuiltWakeWithIt) {
    Journal j;
    TestEngine t;
    bool first_build = true;
    t.scene_with([&](Scene& s) {
        // Loading the scene again runs this same builder. Without the flag it would create a
        // second "Kept", whose awake would be counted as if the first had woken twice.
        if (first_build) {
            auto& k = s.create("Kept");
            testing::record(k, j);
            t->dont_destroy_on_load(k);
        }
        first_build = false;
        testing::record(s.create("Plain"), j);
    });
    auto lines = j.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Kept:awake"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Kept:start"), 1);
    t->load_scene(0);
    t.frame();
    lines = j.take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Kept:awake"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Kept:update"), 1);
}

// The shared pointer is taken by value, so the suspended sequence keeps the operation alive.
// `seen` is written only after the wait ends: while it is empty, the sequence hasn't resumed.
Sequence wait_for_load(std::shared_ptr<SceneLoadOperation> op, std::string* seen) {
    co_await wait_for(op);
    *seen = Engine::current().active_scene()->name();
}

TEST(Scenes, ABackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Journal j;
    TestEngine t(two_scenes(j));
    t.load("Alpha");
    auto op = t->load_scene_async("Beta");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(op->progress(), 0.0f);
    // Has to be set before the frames run, since a background load left to itself would activate
    // within two of them.
    op->allow_scene_activation = false;

    // A kept object waits for the load to finish.
    std::string seen;
    // The sequence must run on an object that outlives Alpha; one started on Alpha's own object
    // would go down with the scene whose replacement it waits for.
    auto* keeper = t->find("Keeper")->get_component<Keeper>();
    keeper->start_sequence("wait", wait_for_load(op, &seen));

    for (int i = 0; i < 30; ++i) {
        t.frame();
        ASSERT_EQ(op->progress(), 0.9f) << "frame " << i;
        ASSERT_FALSE(op->is_done());
        ASSERT_EQ(t->active_scene()->name(), "Alpha");
    }
    EXPECT_TRUE(seen.empty());
    op->allow_scene_activation = true;
    // One frame is enough to swap the scenes, finish the operation and resume the sequence. The
    // name it reads is already Beta, so waiters resume after the new scene has become active.
    t.frame();
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(t->active_scene()->name(), "Beta");
    EXPECT_EQ(seen, "Beta");
}

// The request for an unknown scene yields null, and waiting on null still suspends for one frame
// instead of failing or never resuming.
Sequence wait_for_unknown_scene(int* resumed_at) {
    co_await wait_for(engine().load_scene_async("Nowhere"));
    *resumed_at = static_cast<int>(engine().frame_count());
}

TEST(Scenes, WaitingForABackgroundLoadOfAnUnknownSceneIsLoggedAndWaitsOneFrame) {
    Journal j;
    TestEngine t(two_scenes(j));
    t.load("Alpha");
    int resumed_at = 0;
    t->find("Alpha")->get_component<Recorder>()->start_sequence(
        "load", wait_for_unknown_scene(&resumed_at));
    // No frame has run yet, so this also shows that starting a sequence runs its body at once, up
    // to the first co_await.
    EXPECT_TRUE(t.logged_error(
        "Scene 'Nowhere' couldn't be loaded because it has not been added to the build list"));
    const int started = static_cast<int>(t->frame_count());
    // Two frames tell a late resume from a punctual one: with `started` at 5, the right answer is
    // 6, a frame too late gives 7, and a sequence that never resumes leaves 0.
    t.frames(2);
    EXPECT_EQ(resumed_at, started + 1);
    EXPECT_EQ(t->active_scene()->name(), "Alpha");
}

TEST(Scenes, ABackgroundLoadThatMayActivateFinishesOnItsOwn) {
    Journal j;
    TestEngine t(two_scenes(j));
    t.load("Alpha");
    auto op = t->load_scene_async(3);
    ASSERT_NE(op, nullptr);
    t.frames(2);
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(t->active_scene()->name(), "Beta");
}

TEST(Scenes, ALoadAskedForWhileASceneWakesWaitsForTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> load;
        int frames_to_arrive;  // until "Hop" is the loaded scene
    };
    const Case cases[] = {
        {"plain load", [](Engine& e) { e.load_scene("Hop"); }, 1},
        {"background load", [](Engine& e) { e.load_scene_async("Hop"); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;
        BuildList list;
        list.add(0, "Start", [](Scene& s) { s.create("start"); });
        // "Hop" asks for "Next" as it wakes.
        list.add(1, "Hop", [&j](Scene& s) {
            // The action is in place in time because the scene wakes only after its builder has
            // returned. The recorder writes "Hop:awake" first and then runs it, so the request is
            // made in the middle of the waking.
            testing::record(s.create("Hop"), j).actions["awake"] = [] {
                engine().load_scene("Next");
            };
        });
        list.add(2, "Next", [](Scene& s) { s.create("next"); });
        TestEngine t(std::move(list));
        t.load("Start");
        c.load(t.engine());
        t.frames(c.frames_to_arrive);
        ASSERT_EQ(t->active_scene()->name(), "Hop");
        // Had Next replaced Hop within the same frame, Hop would have been gone before its start.
        EXPECT_EQ(j.with("Hop:start").size(), 1u) << "the scene ran its first frame";
        t.frame();
        EXPECT_EQ(t->active_scene()->name(), "Next");
    }
}

// An unload passes over the parts of a scene that never had a component; components added
// deep in such a part later, or moved into it, still hear of it, in the scene's order.
TEST(Scenes, AnUnloadReachesComponentsAddedOrMovedWhereThereWereNone) {
    Journal j;
    TestEngine t;
    GameObject *leaf = nullptr, *other = nullptr, *slot = nullptr;
    t.scene_with([&](Scene& s) {
        // Neither "Bare" nor "Mid" has a component, so the unload can reach the leaf only if
        // adding one there later is made known to the ancestors.
        leaf = &s.create("Bare").add_child("Mid").add_child("Leaf");
        other = &s.create("Other");
        testing::record(*other, j);
        slot = &s.create("Bare2").add_child("Slot");
    });
    testing::record(*leaf, j);
    testing::record(leaf->parent()->add_child("Late"), j);
    // "Other" was a root with a recorder and now sits two levels down in a branch that had none,
    // so a move has to be noticed just like an added component.
    other->set_parent(slot);
    j.take();
    t->load_scene(0);
    t.frame();
    // The order follows the tree as it stands at the unload: Leaf and Late are siblings under the
    // first root, and Other comes last because it now belongs to Bare2. The rebuilt scene's own
    // "Other" is still alive and adds no line.
    EXPECT_EQ(j.with(":on_destroy"),
              (std::vector<std::string>{"Leaf:on_destroy", "Late:on_destroy", "Other:on_destroy"}));
}

// An on_destroy that adds components to its own object while its scene unloads: the walk
// goes on over the grown list.
struct Plain : Component {};
struct AddsOnDestroy : Component {
    int* destroyed = nullptr;
    void on_destroy() override {
        ++*destroyed;
        // Eight more components join the two the builder added while the unload is still going
        // through this object's list, so the walk can't rely on positions or a size taken before
        // the call.
        for (int k = 0; k < 8; ++k) game_object().add_component<Plain>();
    }
};

TEST(Scenes, AnOnDestroyThatAddsComponentsDuringAnUnloadIsSafe) {
    TestEngine t;
    int destroyed = 0;
    t.scene_with([&](Scene& s) {
        GameObject& o = s.create("Adder");
        o.add_component<AddsOnDestroy>().destroyed = &destroyed;
        // Stands after the component that grows the list, so the walk still has an entry to go on
        // to once on_destroy returns.
        o.add_component<Plain>();
    });
    t->load_scene(0);
    t.frame();
    EXPECT_EQ(destroyed, 1);
}

TEST(Scenes, ABuilderThatThrowsIsLoggedAndKeepsWhatItBuilt) {
    BuildList list;
    list.add("Broken", [](Scene& s) {
        s.create("first");
        throw std::runtime_error("missing content");
    });
    TestEngine t(std::move(list));
    t.load("Broken");
    // The exception stops at the engine: its text ends up in the log, and the half-built scene
    // still becomes the active one.
    EXPECT_TRUE(t.logged_error("building scene \"Broken\" failed: missing content"));
    ASSERT_NE(t->active_scene(), nullptr);
    EXPECT_NE(t->find("first"), nullptr);
}

TEST(BuildListTest, KeepsIndexOrderAndReplacesAnIndexGivenTwice) {
    BuildList list;
    // "Six" gets no index and takes 6, one past the highest so far (5), not one past the last one
    // given (1). The second entry for index 1 then replaces "One", name included. The builders may
    // be null as nothing is loaded here.
    list.add(5, "Five", nullptr).add(1, "One", nullptr).add("Six", nullptr).add(1, "Uno", nullptr);
    std::vector<int> indexes;
    for (auto& e : list.entries()) indexes.push_back(e.index);
    EXPECT_EQ(indexes, (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(list.by_index(1)->name, "Uno");
    EXPECT_EQ(list.by_name("Six")->index, 6);
    EXPECT_EQ(list.by_name("One"), nullptr);
    EXPECT_EQ(list.by_index(2), nullptr);
}

TEST(BuildListTest, AnAliasLoadsTheSameSceneUnderItsOwnName) {
    BuildList list;
    list.add(1, "Menu", [](Scene& s) { s.create("menu"); }).add(2, "Other", nullptr);
    // Only the first call takes effect: 7 has no scene, "Home" already leads to index 1, and
    // "Menu" is a scene's own name. The refused ones leave the list as it was and don't break the
    // chain.
    list.add_alias(1, "Home").add_alias(7, "Nowhere").add_alias(2, "Home").add_alias(2, "Menu");
    EXPECT_EQ(list.by_name("Home")->index, 1);
    EXPECT_EQ(list.by_name("Menu")->index, 1);  // a taken name is no alias of another scene
    EXPECT_EQ(list.by_name("Nowhere"), nullptr);

    TestEngine t(std::move(list));
    t.load("Home");
    ASSERT_NE(t->active_scene(), nullptr);
    // The loaded scene reports the name it was added with, not the alias it was asked for by.
    EXPECT_EQ(t->active_scene()->name(), "Menu");
    EXPECT_EQ(t->active_scene()->build_index(), 1);
    EXPECT_NE(t->find("menu"), nullptr);

    // Replacing the scene at an index drops the old scene's further names.
    BuildList replaced;
    // The alias is tied to the scene, not to the number, so "Home" doesn't pass on to "Credits"
    // although both were given index 1.
    replaced.add(1, "Menu", nullptr).add_alias(1, "Home").add(1, "Credits", nullptr);
    EXPECT_EQ(replaced.by_name("Home"), nullptr);
}

}  // namespace
}  // namespace rr::platform
