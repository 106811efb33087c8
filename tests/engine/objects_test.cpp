// Scene objects: active flags, ordered children, re-parenting, weak references,
// look-ups and by-name messages.

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "recorder.hpp"
#include "support/engine_fixture.hpp"

#include <glm/gtc/epsilon.hpp>

namespace rr::platform {
namespace {

using testing::Journal;
using testing::record;
using testing::TestEngine;

// Runs through all eight settings of the three flags on one tree. With bits = 5 root and leaf are
// on and mid is off: root is active in the hierarchy, mid and leaf are not, yet leaf's own flag
// still reads on.
TEST(ActiveFlags, InHierarchyNeedsOwnFlagAndEveryAncestors) {
    TestEngine t;
    GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr;
    t.scene_with([&](Scene& s) {
        root = &s.create("root");
        mid = &root->add_child("mid");
        leaf = &mid->add_child("leaf");
    });
    for (int bits = 0; bits < 8; ++bits) {
        bool r = bits & 1, m = bits & 2, l = bits & 4;
        SCOPED_TRACE(::testing::Message() << "root " << r << " mid " << m << " leaf " << l);
        root->set_active(r);
        mid->set_active(m);
        leaf->set_active(l);
        EXPECT_EQ(root->active_in_hierarchy(), r);
        EXPECT_EQ(mid->active_in_hierarchy(), r && m);
        EXPECT_EQ(leaf->active_in_hierarchy(), r && m && l);
        EXPECT_EQ(leaf->active_self(), l);
    }
}

// Hooks follow what can be seen, not the flags alone: a change under a hidden ancestor is
// remembered but notifies nothing until the ancestors are shown.
TEST(ActiveFlags, ShowAndHideNotifyTheAffectedComponentsParentsFirst) {
    Journal j;
    TestEngine t;
    GameObject *root = nullptr, *b = nullptr, *hidden = nullptr;
    t.scene_with([&](Scene& s) {
        root = &s.create("root");
        record(*root, j);
        auto& a = root->add_child("a");
        record(a, j);
        record(a.add_child("a1"), j);
        b = &root->add_child("b");
        record(*b, j);
        hidden = &b->add_child("hidden");
        record(*hidden, j);
        hidden->set_active(false);
    });
    j.take();
    root->set_active(false);
    EXPECT_EQ(j.take(), (std::vector<std::string>{"root:on_disable", "a:on_disable",
                                                  "a1:on_disable", "b:on_disable"}));
    // A child hidden under a hidden parent changes nothing that is seen.
    hidden->set_active(true);
    // b now has its own flag off, which is why showing root below enables a and a1 but leaves b
    // and its child alone.
    b->set_active(false);
    EXPECT_TRUE(j.take().empty());
    root->set_active(true);
    EXPECT_EQ(j.take(),
              (std::vector<std::string>{"root:on_enable", "a:on_enable", "a1:on_enable"}));
    b->set_active(true);
    // "hidden" is seen for the first time: it wakes up now.
    EXPECT_EQ(j.take(),
              (std::vector<std::string>{"b:on_enable", "hidden:awake", "hidden:on_enable"}));
}

// set_active(false) is called from inside set_active(true), so the outer call must look at the
// object's state again after a hook before it goes on to the next component.
TEST(ActiveFlags, AHookThatHidesItsObjectStopsTheRestOfTheActivation) {
    Journal j;
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        obj->set_active(false);
        auto& first = record(*obj, j, "first");
        first.actions["on_enable"] = [&] { obj->set_active(false); };
        record(*obj, j, "second");
    });
    j.take();
    obj->set_active(true);
    EXPECT_FALSE(obj->active_in_hierarchy());
    // The second component is never told about an activation that was undone.
    EXPECT_EQ(j.take(),
              (std::vector<std::string>{"first:awake", "first:on_enable", "first:on_disable"}));
}

TEST(Children, KeepTheirOrderAndAnIndexPastTheEndThrows) {
    TestEngine t;
    GameObject *root = nullptr, *other = nullptr;
    t.scene_with([&](Scene& s) {
        root = &s.create("root");
        for (const char* n : {"c0", "c1", "c2"}) root->add_child(n);
        other = &s.create("other");
    });
    ASSERT_EQ(root->child_count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->child(i).name(), "c" + std::to_string(i));
        EXPECT_EQ(root->child(i).sibling_index(), i);
    }
    EXPECT_THROW(root->child(3), std::out_of_range);
    EXPECT_EQ(root->find_child("c2"), &root->child(2));
    EXPECT_EQ(root->find_child("nope"), nullptr);

    // Moving a child away closes the gap; the moved one goes to the end of its new parent.
    other->add_child("o0");
    GameObject& c1 = root->child(1);
    // c1 leaves index 1 and c2 slides down to it; under other, o0 holds 0 and c1 gets 1.
    c1.set_parent(other);
    EXPECT_EQ(root->child(1).name(), "c2");
    EXPECT_EQ(other->child(1).name(), "c1");
    EXPECT_EQ(c1.path(), "other/c1");
    // Hanging an object below itself or below its own child would close a loop in the tree, so
    // both are refused.
    EXPECT_THROW(root->set_parent(&root->child(0)), std::invalid_argument);
    EXPECT_THROW(root->set_parent(root), std::invalid_argument);
}

// By default set_parent keeps the world pose, so the local values have to change: under a parent
// scaled by 2 a world scale of 3 needs a local scale of 1.5. The active state is not kept: obj,
// shown until now, goes dark with its new parent.
TEST(Children, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActiveState) {
    Journal j;
    TestEngine t;
    GameObject *parent = nullptr, *obj = nullptr;
    t.scene_with([&](Scene& s) {
        parent = &s.create("parent");
        parent->transform().set_position({5, 0, 0});
        parent->transform().set_euler_angles({0, 90, 0});
        parent->transform().set_local_scale({2, 2, 2});
        parent->set_active(false);
        obj = &s.create("obj");
        obj->transform().set_position({1, 2, 3});
        obj->transform().set_local_scale({3, 3, 3});
        record(*obj, j);
    });
    j.take();
    obj->set_parent(parent);
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(obj->transform().position(), glm::vec3(1, 2, 3), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(obj->transform().lossy_scale(), glm::vec3(3), 1e-4f)));
    // The identity rotation is expected. q and -q are the same rotation, so the dot product may
    // come out as 1 or -1 and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(obj->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f,
                1e-5f);
    EXPECT_FALSE(obj->active_in_hierarchy());
    EXPECT_EQ(j.take(), (std::vector<std::string>{"obj:on_disable"}));

    // Without keeping the world pose, the local values stay as they were.
    GameObject& loose = t->active_scene()->create("loose");
    loose.transform().set_local_position({1, 0, 0});
    loose.set_parent(parent, false);
    EXPECT_EQ(loose.transform().local_position(), glm::vec3(1, 0, 0));
}

// Scene ownership must pass down the whole branch: deep sits two levels below box, so a move that
// updated just box or its direct child would leave deep to die with the old scene.
TEST(Children, AMovedSubtreeBelongsToItsNewScene) {
    TestEngine t;
    GameObject *keeper = nullptr, *box = nullptr;
    t.scene_with([&](Scene& s) {
        keeper = &s.create("keeper");
        t->dont_destroy_on_load(*keeper);
        box = &s.create("box");
        box->add_child("inner").add_child("deep");
    });
    EXPECT_TRUE(keeper->active_in_hierarchy()) << "kept during the build, it wakes with the scene";
    box->set_parent(keeper);
    EXPECT_TRUE(box->child(0).child(0).active_in_hierarchy());
    EXPECT_EQ(&box->scene(), &t->persistent_scene());
    EXPECT_EQ(&box->child(0).child(0).scene(), &t->persistent_scene());
    Ref<GameObject> deep(box->child(0).child(0));
    t->load_scene(0);
    t.frame();
    EXPECT_TRUE(deep) << "the subtree moved out of the old scene, it must survive its unload";
}

struct Counter : Component {
    int value = 0;
};
struct Other : Component {};

// Takes three ways an object ends in turn: a queued destroy empties the references at the end of
// the frame, destroy_immediate does so at once, and a scene load does so in the next frame, when
// the old scene is unloaded.
TEST(WeakRef, ReadsEmptyAfterDestroyDestroyImmediateAndUnload) {
    TestEngine t;
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    t.scene_with([&](Scene& s) {
        a = &s.create("a");
        a->add_component<Counter>();
        b = &s.create("b");
        c = &s.create("c");
        c->add_child("child");
    });
    Ref<GameObject> ra(a), rb(b), rc(c), rchild(c->child(0));
    Ref<Counter> counter(a->get_component<Counter>());
    Ref<Component> as_base = counter;

    t->destroy(*a);
    EXPECT_TRUE(ra) << "destruction waits for the end of the frame";
    t.frame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(counter);
    EXPECT_FALSE(as_base);
    EXPECT_TRUE(counter == nullptr);
    // Reaching through an empty reference throws instead of touching the memory of the destroyed
    // component.
    EXPECT_THROW(counter->value++, EmptyReference);

    t->destroy_immediate(*b);
    EXPECT_FALSE(rb);

    t->load_scene(0);
    EXPECT_TRUE(rc);
    t.frame();
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rchild);
}

TEST(WeakRef, DestroyingAComponentLeavesItsObject) {
    Journal j;
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        obj->add_component<Counter>();
        record(*obj, j);
    });
    j.take();
    Ref<testing::Recorder> rec(obj->get_component<testing::Recorder>());
    t->destroy(*rec);
    t.frame();
    EXPECT_FALSE(rec);
    EXPECT_EQ(obj->get_component<testing::Recorder>(), nullptr);
    EXPECT_NE(obj->get_component<Counter>(), nullptr);
    // Filtering by "on_" leaves out the update lines of the frame in which the component still
    // ran.
    EXPECT_EQ(j.with("on_"), (std::vector<std::string>{"obj:on_disable", "obj:on_destroy"}));
}

// The on_destroy hook asks for the destruction that is already under way. The nested call must not
// start a second round, and child must still get its own on_destroy.
TEST(WeakRef, AnObjectDestroyedFromItsOwnOnDestroyGoesOnce) {
    Journal j;
    TestEngine t;
    GameObject* obj = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        auto& r = testing::record(*obj, j);
        r.actions["on_destroy"] = [&] { t->destroy_immediate(*obj); };
        testing::record(obj->add_child("child"), j);
    });
    Ref<GameObject> ref(obj);
    j.take();
    t->destroy_immediate(*obj);
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.with("on_destroy"),
              (std::vector<std::string>{"obj:on_destroy", "child:on_destroy"}));
}

// Look-ups finish one root's branch before the next root, skip hidden objects unless told
// otherwise, and reach the persistent scene last: hidden is passed over, deep comes before later
// though it is nested two levels down, and kept closes the list.
TEST(Lookups, FindTheFirstActiveInHierarchyOrderAcrossLoadedScenes) {
    TestEngine t;
    Counter *hidden = nullptr, *deep = nullptr, *later = nullptr, *kept = nullptr;
    t.scene_with([&](Scene& s) {
        auto& h = s.create("Target");
        hidden = &h.add_component<Counter>();
        h.set_active(false);
        auto& r = s.create("root");
        deep = &r.add_child("x").add_child("Target").add_component<Counter>();
        later = &s.create("Target").add_component<Counter>();
        auto& keep = s.create("keeper");
        kept = &keep.add_component<Counter>();
        keep.add_component<Other>();
        t->dont_destroy_on_load(keep);
    });
    EXPECT_EQ(t->find_object_of_type<Counter>(), deep);
    // true lets hidden objects in, and then hidden wins because its root was made first.
    EXPECT_EQ(t->find_object_of_type<Counter>(true), hidden);
    EXPECT_EQ(t->find_objects_of_type<Counter>(), (std::vector<Counter*>{deep, later, kept}));
    EXPECT_EQ(t->find_object_of_type<Other>(), kept->game_object().get_component<Other>());
    EXPECT_EQ(t->find("Target"), &deep->game_object());
    EXPECT_EQ(t->find("missing"), nullptr);
    EXPECT_EQ(t->find_object_of_type<Text>(), nullptr);
}

// Writes down what its handlers are given. They are bound in awake, so a Listener whose object has
// not woken has none.
struct Listener : Component {
    std::vector<std::string> heard;
    void awake() override {
        on_message("Hit", [this](const MessageArg& a) {
            // The argument is a variant and get_if gives null for a type it does not hold, so at
            // most one branch matches: an int32_t 7 becomes "int 7", and a message without
            // argument becomes "none".
            if (auto* i = std::get_if<std::int32_t>(&a))
                heard.push_back("int " + std::to_string(*i));
            if (auto* f = std::get_if<float>(&a)) heard.push_back("float " + std::to_string(*f));
            if (auto* s = std::get_if<std::string>(&a)) heard.push_back("string " + *s);
            if (std::holds_alternative<std::monostate>(a)) heard.push_back("none");
        });
        on_message("Ping", std::function<void()>([this] { heard.push_back("ping"); }));
        on_message("Fail", std::function<void()>([] { throw std::runtime_error("bad message"); }));
    }
};

// send_message returns how many components had a handler: the two listeners count, the Counter
// between them does not.
TEST(Messages, ReachEveryComponentWithTheHandlerAndCarryTheirArgument) {
    TestEngine t;
    GameObject* obj = nullptr;
    Listener *l1 = nullptr, *l2 = nullptr;
    t.scene_with([&](Scene& s) {
        obj = &s.create("obj");
        l1 = &obj->add_component<Listener>();
        obj->add_component<Counter>();
        l2 = &obj->add_component<Listener>();
    });
    EXPECT_EQ(obj->send_message("Hit", std::int32_t{7}), 2);
    EXPECT_EQ(obj->send_message("Hit", 0.5f), 2);
    EXPECT_EQ(obj->send_message("Hit", std::string("x")), 2);
    EXPECT_EQ(obj->send_message("Hit"), 2);
    EXPECT_EQ(obj->send_message("Nobody"), 0);
    // to_string writes a float with six decimals, hence 0.500000.
    EXPECT_EQ(l1->heard, (std::vector<std::string>{"int 7", "float 0.500000", "string x", "none"}));
    EXPECT_EQ(l2->heard, l1->heard);

    // A handler that throws is logged with its type; the next component still hears it.
    EXPECT_EQ(obj->send_message("Fail"), 2);
    // Both listeners threw, which gives two lines; a handler that throws still counts in the
    // result above.
    EXPECT_EQ(t.log().count("Listener.message on \"obj\": bad message"), 2u);
    EXPECT_TRUE(t.logged_error("bad message"));

    // A delayed call by name reaches the component's own handler.
    l1->invoke("Ping", 0.1);
    t.run(0.2);
    EXPECT_EQ(l1->heard.back(), "ping");
    // A delayed call by name stays with the component it was made on, unlike a message; l2's last
    // entry is still from the Hit without argument.
    EXPECT_EQ(l2->heard.back(), "none");
    l1->invoke("Missing", 0.0);
    // A name without a handler ends up in the log and does not throw.
    t.frame();
    EXPECT_TRUE(t.logged_error("Listener: no operation named \"Missing\" to invoke"));
}

// The newest living engine is the current one. b goes while c is current, so when c goes as well
// the choice must skip b and fall back to a.
TEST(EngineCurrent, FollowsTheEnginesThatAreStillAlive) {
    auto a = std::make_unique<Engine>();
    auto b = std::make_unique<Engine>();
    auto c = std::make_unique<Engine>();
    EXPECT_EQ(&Engine::current(), c.get());
    b.reset();  // out of order
    c.reset();
    EXPECT_EQ(&Engine::current(), a.get());
    a.reset();
    EXPECT_FALSE(Engine::has_current());
    EXPECT_THROW(Engine::current(), std::logic_error);
}

}  // namespace
}  // namespace rr::platform
