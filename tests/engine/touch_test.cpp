// Rectangles on the reference screen and the one hit test: what a tap lands on, which
// button it reaches, which canvas is on top, and what the on-screen controls pass on.

#include "engine/engine.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"
#include "support/engine_fixture.hpp"

#include <functional>
#include <string>

namespace rr::platform {
namespace {

using testing::TestEngine;

// A box of `size` with its bottom-left corner at `at` on its parent's rectangle.
GameObject& box(GameObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
    GameObject& o = parent.add_child(std::move(name));
    rect_transform(o).place(anchor::bottom_left, at + size * 0.5f, size);
    return o;
}

// A button with an image face that counts its clicks.
Button& button(GameObject& parent, std::string name, glm::vec2 at, glm::vec2 size, int& clicks) {
    GameObject& o = box(parent, std::move(name), at, size);
    o.add_component<Image>();
    auto& b = o.add_component<Button>();
    b.add_listener([&clicks] { ++clicks; });
    return b;
}

// A full-screen panel with an image.
Image& panel(GameObject& parent, std::string name) {
    GameObject& o = parent.add_child(std::move(name));
    rect_transform(o).stretch();
    return o.add_component<Image>();
}

GameObject& canvas(Scene& s, std::string name, int order = 0) {
    GameObject& o = s.create(std::move(name));
    o.add_component<Canvas>().sorting_order = order;
    return o;
}

TEST(ScreenRects, FollowAnchorsPivotSizeAndTheParentsRectangle) {
    struct Case {
        const char* what;
        std::function<void(RectTransform&)> set;
        ScreenRect parent_box;  // the parent's rectangle, placed on the canvas
        ScreenRect expected;
    };
    const ScreenRect screen{{0, 0}, kReferenceScreen};
    const Case cases[] = {
        {"pinned to the top-right corner",
         [](RectTransform& r) {
             r.place(anchor::top_right, {-70, -60}, {100, 80});
         },
         screen,
         {{1160, 620}, {100, 80}}},
        {"stretched with an inset",
         [](RectTransform& r) { r.stretch(10); },
         screen,
         {{10, 10}, {1260, 700}}},
        {"left half, pivot at its corner, moved right",
         [](RectTransform& r) {
             r.anchor_min = {0, 0};
             r.anchor_max = {0.5f, 1};
             r.pivot = {0, 0};
             r.anchored_position = {10, 0};
             r.size_delta = {-20, 0};
         },
         screen,
         {{10, 0}, {620, 720}}},
        {"the default: 100 x 100 at the parent's centre",
         [](RectTransform&) {},
         {{100, 100}, {400, 200}},
         {{250, 150}, {100, 100}}},
        {"relative to a parent off the origin",
         [](RectTransform& r) {
             r.place(anchor::bottom_left, {10, 10}, {20, 20});
         },
         {{440, 260}, {400, 200}},
         {{440, 260}, {20, 20}}},
        {"pivot at the top, anchored at the parent's top",
         [](RectTransform& r) {
             r.anchor_min = r.anchor_max = anchor::top;
             r.pivot = {0.5f, 1};
             r.size_delta = {200, 50};
         },
         {{0, 0}, {400, 200}},
         {{100, 150}, {200, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        GameObject *child = nullptr, *plain = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& holder =
                box(canvas(s, "Canvas"), "Holder", c.parent_box.min, c.parent_box.size);
            child = &holder.add_child("Child");
            c.set(child->add_component<RectTransform>());
            plain = &child->add_child("Plain");  // no RectTransform: its parent's rectangle
        });
        EXPECT_EQ(screen_rect(*child), c.expected);
        EXPECT_EQ(screen_rect(*plain), c.expected);
    }
    TestEngine t;
    GameObject* loose = nullptr;
    t.scene_with([&](Scene& s) { loose = &s.create("Loose"); });
    EXPECT_FALSE(screen_rect(*loose)) << "off any canvas there is no rectangle";
}

TEST(HitTest, APanelOnTopSwallowsTheTapUnlessItTakesNoPartThere) {
    struct Case {
        const char* what;
        std::function<void(Image&)> change;  // to the full-screen panel
        bool panel_first;                    // made before the button: drawn under it
        bool reaches_button;
    };
    const auto as_built = [](Image&) {};
    const Case cases[] = {
        {"a shown raycast target on top", as_built, false, false},
        {"raycast target off", [](Image& p) { p.raycast_target = false; }, false, true},
        {"graphic disabled", [](Image& p) { p.set_enabled(false); }, false, true},
        {"panel hidden", [](Image& p) { p.game_object().set_active(false); }, false, true},
        {"drawn under the button", as_built, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        int clicks = 0;
        Button* play = nullptr;
        Image* cover = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& root = canvas(s, "Canvas");
            if (c.panel_first) cover = &panel(root, "Panel");
            play = &button(root, "Play", {100, 100}, {100, 80}, clicks);
            if (!c.panel_first) cover = &panel(root, "Panel");
        });
        c.change(*cover);
        const TouchHit hit = tap_at(t.engine(), {150, 140});
        EXPECT_EQ(clicks, c.reaches_button ? 1 : 0);
        EXPECT_EQ(hit.button, c.reaches_button ? play : nullptr);
        if (!c.reaches_button) {
            EXPECT_EQ(hit.graphic, cover);
        }
        EXPECT_EQ(uncovered(play->game_object()), c.reaches_button);
        EXPECT_EQ(tap(play->game_object()), c.reaches_button);
        EXPECT_EQ(clicks, c.reaches_button ? 2 : 0) << "a tap aimed at a covered button is lost";
    }
}

TEST(HitTest, LaterSiblingsAndChildrenAreOnTopAndTheNearestButtonTakesTheTap) {
    TestEngine t;
    int outer_clicks = 0, inner_clicks = 0, later_clicks = 0;
    Button *outer = nullptr, *inner = nullptr, *later = nullptr;
    Text* label = nullptr;
    t.scene_with([&](Scene& s) {
        GameObject& root = canvas(s, "Canvas");
        // A button with no face of its own: its label takes its taps.
        GameObject& o = box(root, "Outer", {100, 100}, {300, 100});
        outer = &o.add_component<Button>();
        outer->add_listener([&] { ++outer_clicks; });
        label = &o.add_child("Label").add_component<Text>();
        inner = &button(o, "Inner", {200, 0}, {100, 100}, inner_clicks);
        // A later sibling overlapping the outer button's right end.
        later = &button(root, "Later", {350, 100}, {100, 100}, later_clicks);
    });
    struct Case {
        glm::vec2 at;
        const Button* goes_to;
        const Graphic* lands_on;
    };
    const Case cases[] = {
        {{150, 150}, outer, label},    // the child graphic of the button
        {{320, 150}, inner, nullptr},  // a button inside a button takes its own taps
        {{380, 150}, later, nullptr},  // the later sibling is drawn over both
        {{700, 150}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        const TouchHit hit = hit_test(t.engine(), c.at);
        EXPECT_EQ(hit.button, c.goes_to);
        if (c.lands_on) {
            EXPECT_EQ(hit.graphic, c.lands_on);
        }
        if (!c.goes_to) {
            EXPECT_EQ(hit.graphic, nullptr);
        }
    }
    EXPECT_TRUE(tap(outer->game_object()));
    EXPECT_EQ(outer_clicks, 1);
    EXPECT_TRUE(uncovered(label->game_object()));

    // A disabled button takes nothing: the tap goes on to the button around it.
    inner->set_enabled(false);
    EXPECT_EQ(hit_test(t.engine(), {320, 150}).button, outer);
    // A button whose child is the one on top is still reached through it; with the
    // label's raycast off and no face of its own, nothing of it takes taps.
    label->raycast_target = false;
    EXPECT_EQ(hit_test(t.engine(), {150, 150}).graphic, nullptr);
    EXPECT_FALSE(tap(outer->game_object()));
    EXPECT_EQ(outer_clicks, 1);
}

TEST(HitTest, TheTopmostCanvasWithAGraphicThereTakesTheTap) {
    struct Case {
        const char* what;
        int ad_order;         // the ad canvas is made before the game's, order 0
        bool ad_shown;        // the ad covers the whole screen
        bool ad_enabled;      // its Canvas component
        bool ad_persistent;   // kept across loads: after the scene's canvases in order
        bool button_reached;  // the game's button under the ad
    };
    const Case cases[] = {
        {"a higher order is above, though earlier", 5, true, true, false, false},
        {"a lower order is below", -1, true, true, false, true},
        {"equal order: the later canvas is above", 0, true, true, false, true},
        {"equal order, kept across loads: later than the scene's", 0, true, true, true, false},
        {"a hidden canvas takes nothing", 5, false, true, false, true},
        {"a disabled canvas takes nothing", 5, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        int clicks = 0;
        Button* play = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& ad = canvas(s, "Ad", c.ad_order);
            panel(ad, "Interstitial");
            ad.set_active(c.ad_shown);
            ad.get_component<Canvas>()->set_enabled(c.ad_enabled);
            if (c.ad_persistent) s.engine().dont_destroy_on_load(ad);
            play = &button(canvas(s, "Game"), "Play", {100, 100}, {100, 80}, clicks);
        });
        EXPECT_EQ(tap_at(t.engine(), {150, 140}).button, c.button_reached ? play : nullptr);
        EXPECT_EQ(clicks, c.button_reached ? 1 : 0);
    }

    // Only where the top canvas has something does it take the tap.
    TestEngine t;
    int clicks = 0;
    t.scene_with([&](Scene& s) {
        GameObject& banner = canvas(s, "Banner", 10);
        box(banner, "Strip", {0, 640}, {1280, 80}).add_component<Image>();
        GameObject& game = canvas(s, "Game");
        button(game, "Play", {100, 100}, {100, 80}, clicks);
        button(game, "Top", {100, 650}, {100, 60}, clicks);
    });
    EXPECT_NE(tap_at(t.engine(), {150, 140}).button, nullptr);
    EXPECT_EQ(tap_at(t.engine(), {150, 680}).button, nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST(HitTest, CanvasesAreFoundWhereverTheySitAndFromWhenTheyAreShownUntilDestroyed) {
    TestEngine t;
    int clicks = 0;
    GameObject *ad = nullptr, *late = nullptr;
    Button* play = nullptr;
    t.scene_with([&](Scene& s) {
        // The game's canvas sits deep under a plain object; an inner canvas with a high
        // order is drawn as part of it, not above the ad.
        GameObject& holder = s.create("Holder").add_child("Screens");
        GameObject& game = holder.add_child("Game");
        game.add_component<Canvas>();
        play = &button(game, "Play", {100, 100}, {100, 80}, clicks);
        GameObject& inner = game.add_child("Inner");
        inner.add_component<Canvas>().sorting_order = 50;
        button(inner, "InnerPlay", {400, 100}, {100, 80}, clicks);
        // Two covers later in hierarchy order: one shown from the start, one only later.
        ad = &canvas(s, "Ad");
        panel(*ad, "Cover").game_object().set_active(false);
        late = &canvas(s, "Late");
        late->set_active(false);
        panel(*late, "Cover");
    });
    EXPECT_EQ(tap_at(t.engine(), {150, 140}).button, play);
    late->set_active(true);  // woken now, it is on top from now on
    EXPECT_EQ(tap_at(t.engine(), {150, 140}).button, nullptr);
    EXPECT_EQ(tap_at(t.engine(), {450, 140}).button, nullptr) << "the inner canvas is below";
    t->destroy_immediate(*late);
    EXPECT_EQ(tap_at(t.engine(), {150, 140}).button, play);
    ad->child(0).set_active(true);
    EXPECT_EQ(tap_at(t.engine(), {150, 140}).button, nullptr);
    EXPECT_EQ(clicks, 2);
}

TEST(OnScreenControls, FeedTheirAxesOnlyWhileShownAndUncoveredAtTheirCentre) {
    struct Case {
        const char* what;
        std::function<void(OnScreenControl&, GameObject& cover, GameObject& corner)> change;
        bool feeds;
    };
    const Case cases[] = {
        {"shown and uncovered", [](auto&, auto&, auto&) {}, true},
        {"hidden", [](OnScreenControl& c, auto&, auto&) { c.game_object().set_active(false); },
         false},
        {"its group hidden",
         [](OnScreenControl& c, auto&, auto&) { c.game_object().parent()->set_active(false); },
         false},
        {"disabled", [](OnScreenControl& c, auto&, auto&) { c.set_enabled(false); }, false},
        {"covered by a panel", [](auto&, GameObject& cover, auto&) { cover.set_active(true); },
         false},
        {"covered only at a corner",
         [](auto&, auto&, GameObject& corner) { corner.set_active(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        OnScreenControl* stick = nullptr;
        GameObject *cover = nullptr, *corner = nullptr;
        t.scene_with([&](Scene& s) {
            GameObject& root = canvas(s, "Canvas");
            GameObject& group = root.add_child("Controls");
            GameObject& o = box(group, "Stick", {70, 60}, {260, 260});
            o.add_component<Image>();
            stick = &o.add_component<OnScreenControl>();
            stick->axes = {"Horizontal"};
            corner = &box(root, "Corner", {60, 50}, {40, 40});
            corner->add_component<Image>();
            corner->set_active(false);
            cover = &panel(root, "Panel").game_object();
            cover->set_active(false);
        });
        t->input().set_axis("Horizontal", 0.7f);
        t->input().set_axis("Vertical", 0.3f);
        c.change(*stick, *cover, *corner);
        EXPECT_EQ(stick->available(), c.feeds);
        EXPECT_EQ(stick->axis("Horizontal"), c.feeds ? 0.7f : 0.0f);
        EXPECT_EQ(stick->axis("Vertical"), 0.0f) << "an axis it does not feed";
        EXPECT_EQ(held_axis(Ref<OnScreenControl>(stick), "Horizontal"), c.feeds ? 0.7f : 0.0f);
        // Both axes with one look: as each alone.
        const glm::vec2 both = held_axes(Ref<OnScreenControl>(stick), "Horizontal", "Vertical");
        EXPECT_EQ(both, glm::vec2(c.feeds ? 0.7f : 0.0f, 0.0f));
    }

    // A controller without a control reads the axes as they are held; one whose control
    // is gone reads nothing.
    TestEngine t;
    OnScreenControl* stick = nullptr;
    t.scene_with([&](Scene& s) {
        stick =
            &box(canvas(s, "Canvas"), "Stick", {0, 0}, {100, 100}).add_component<OnScreenControl>();
    });
    t->input().set_axis("Horizontal", 0.7f);
    Ref<OnScreenControl> gone(stick);
    t->destroy_immediate(stick->game_object());
    EXPECT_EQ(held_axis(Ref<OnScreenControl>(), "Horizontal"), 0.7f);
    EXPECT_TRUE(reachable(Ref<OnScreenControl>()));
    EXPECT_EQ(held_axis(gone, "Horizontal"), 0.0f);
    EXPECT_FALSE(reachable(gone));
    t->input().set_axis("Vertical", 0.3f);
    EXPECT_EQ(held_axes(Ref<OnScreenControl>(), "Horizontal", "Vertical"), glm::vec2(0.7f, 0.3f));
    EXPECT_EQ(held_axes(gone, "Horizontal", "Vertical"), glm::vec2(0.0f));
}

// A stick keeps its last hit test while the screen stays as it was; whatever covers or
// uncovers its centre shows at the very next read.
// A controller keeps its axis names and reads through them every step: what it reads is
// what the input holds under that name, through new axes, a clear and a copied input.
TEST(OnScreenControls, AnAxisNameReadsWhatTheInputHoldsNow) {
    Input input;
    const AxisName steer = "Horizontal";
    EXPECT_EQ(input.read(steer), 0.0f) << "never held";
    input.set_axis("Horizontal", 0.5f);
    EXPECT_EQ(input.read(steer), 0.5f);
    for (int n = 0; n < 20; ++n) input.set_axis("Axis" + std::to_string(n), 1.0f);
    input.set_axis("Horizontal", -0.25f);
    EXPECT_EQ(input.read(steer), -0.25f);
    Input copy = input;
    copy.set_axis("Horizontal", 0.75f);
    EXPECT_EQ(copy.read(steer), 0.75f);
    EXPECT_EQ(input.read(steer), -0.25f);
    input.clear();
    EXPECT_EQ(input.read(steer), 0.0f) << "cleared";
    input.set_axis("Horizontal", 1.0f);
    EXPECT_EQ(input.read(steer), 1.0f);
    input = copy;
    EXPECT_EQ(input.read(steer), 0.75f);
    AxisName renamed = steer;
    renamed = "Axis3";
    EXPECT_EQ(input.read(renamed), 1.0f);
}

TEST(OnScreenControls, SeeAChangeOfWhatCoversThemAtOnce) {
    struct Screen {
        OnScreenControl* stick;
        GameObject *cover, *top, *patch;
    };
    struct Case {
        const char* what;
        std::function<void(Screen&)> before;  // the screen as the case starts
        std::function<void(Screen&, TestEngine&)> change;
        bool feeds_before, feeds_after;
    };
    const auto as_built = [](Screen&) {};
    const auto cover_shown = [](Screen& s) { s.cover->set_active(true); };
    const Case cases[] = {
        {"a hidden panel is shown over it", as_built,
         [](Screen& s, TestEngine&) { s.cover->set_active(true); }, true, false},
        {"the panel over it is hidden", cover_shown,
         [](Screen& s, TestEngine&) { s.cover->set_active(false); }, false, true},
        {"the panel's graphic is enabled",
         [](Screen& s) {
             s.cover->set_active(true);
             s.cover->get_component<Image>()->set_enabled(false);
         },
         [](Screen& s, TestEngine&) { s.cover->get_component<Image>()->set_enabled(true); }, true,
         false},
        {"the panel takes taps again",
         [](Screen& s) {
             s.cover->set_active(true);
             s.cover->get_component<Image>()->raycast_target = false;
         },
         [](Screen& s, TestEngine&) { s.cover->get_component<Image>()->raycast_target = true; },
         true, false},
        {"a panel is added over it", as_built,
         [](Screen& s, TestEngine&) { panel(*s.cover->parent(), "New"); }, true, false},
        {"the panel over it is destroyed", cover_shown,
         [](Screen& s, TestEngine& t) { t->destroy_immediate(*s.cover); }, false, true},
        {"the panel's image is removed", cover_shown,
         [](Screen& s, TestEngine& t) {
             t->destroy(*s.cover->get_component<Image>());
             t.frame();
         },
         false, true},
        {"a canvas on top is shown", as_built,
         [](Screen& s, TestEngine&) { s.top->set_active(true); }, true, false},
        {"the canvas on top is sorted below", [](Screen& s) { s.top->set_active(true); },
         [](Screen& s, TestEngine&) { s.top->get_component<Canvas>()->sorting_order = -1; }, false,
         true},
        {"a patch at its corner grows over its centre", as_built,
         [](Screen& s, TestEngine&) { rect_transform(*s.patch).size_delta = glm::vec2(600, 600); },
         true, false},
        {"the stick moves under the patch", as_built,
         [](Screen& s, TestEngine&) {
             rect_transform(s.stick->game_object()).anchored_position = glm::vec2(80, 70);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        Screen screen{};
        t.scene_with([&](Scene& s) {
            GameObject& root = canvas(s, "Canvas");
            GameObject& o = box(root, "Stick", {70, 60}, {260, 260});
            o.add_component<Image>();
            screen.stick = &o.add_component<OnScreenControl>();
            screen.stick->axes = {"Horizontal"};
            screen.patch = &box(root, "Patch", {60, 50}, {40, 40});
            screen.patch->add_component<Image>();
            screen.cover = &panel(root, "Panel").game_object();
            screen.cover->set_active(false);
            screen.top = &canvas(s, "Top", 5);
            panel(*screen.top, "Dim");
            screen.top->set_active(false);
        });
        t->input().set_axis("Horizontal", 0.7f);
        c.before(screen);
        const Ref<OnScreenControl> stick(screen.stick);
        EXPECT_EQ(held_axis(stick, "Horizontal"), c.feeds_before ? 0.7f : 0.0f);
        EXPECT_EQ(held_axis(stick, "Horizontal"), c.feeds_before ? 0.7f : 0.0f) << "read again";
        c.change(screen, t);
        EXPECT_EQ(held_axis(stick, "Horizontal"), c.feeds_after ? 0.7f : 0.0f);
        EXPECT_EQ(held_axes(stick, "Horizontal", "Vertical").x, c.feeds_after ? 0.7f : 0.0f);
    }
}

}  // namespace
}  // namespace rr::platform
