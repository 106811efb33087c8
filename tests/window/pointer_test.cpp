// The screens through the window's pixels: a rectangle laid out on the reference screen
// lands where the window draws it, and a click there reaches the one hit test.

#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"
#include "render/screen_scale.hpp"
#include "support/engine_fixture.hpp"
#include "window/pointer.hpp"

#include <gtest/gtest.h>

namespace {

using namespace rr::platform;
using rr::render::ScreenScale;

// The reference screen is 1280 x 720 with y up, while window pixels have y down. Each direction is
// scaled on its own, so the 800 x 800 window stretches the picture instead of adding bars.
TEST(ScreenScale, TheReferenceScreenStretchesOverAnyWindowAndBack) {
    struct Case {
        float w, h;
    };
    const ScreenRect pause{{1130, 600}, {100, 80}};  // top right, y up
    for (Case c : {Case{1280, 720}, Case{640, 360}, Case{1920, 1080}, Case{800, 800}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const ScreenScale s(c.w, c.h);
        // The rectangle covers x 1130 to 1230 and y 600 to 680. In a 640 x 360 window that is x
        // 565 to 615 and y 20 to 60: the flip makes the upper edge, 680, the smaller pixel y.
        const auto px = s.to_pixels(pause);
        EXPECT_FLOAT_EQ(px.min.x, 1130 * c.w / 1280);
        EXPECT_FLOAT_EQ(px.min.y, (720 - 680) * c.h / 720);  // the rectangle's top edge
        EXPECT_FLOAT_EQ(px.max.x, 1230 * c.w / 1280);
        EXPECT_FLOAT_EQ(px.max.y, (720 - 600) * c.h / 720);
        const glm::vec2 back = s.to_reference((px.min + px.max) * 0.5f);
        EXPECT_NEAR(back.x, 1180, 1e-3);
        EXPECT_NEAR(back.y, 640, 1e-3);
        // The window's top left pixel is the reference screen's top left corner, which has y 720
        // because y runs up there.
        EXPECT_EQ(s.to_reference({0, 0}), glm::vec2(0, 720));
    }
    // Here the width is halved and the height is unchanged, yet text is halved, so the height
    // alone does not set its size.
    EXPECT_FLOAT_EQ(ScreenScale(640, 720).text_scale(), 0.5f);
    EXPECT_FLOAT_EQ(ScreenScale(2560, 1440).text_scale(), 2.0f);
}

// Builds one canvas with a tap button, a two-axis stick, a one-axis hold button and a panel
// stretched over all of it. The panel starts inactive, so the controls can be reached until a test
// turns it on.
class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.scene_with([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add_component<Canvas>();
            GameObject& pause = canvas.add_child("PAUSE");
            rect_transform(pause).place(anchor::top_right, {-100, -80}, {100, 80});
            pause.add_component<Image>();
            pause.add_component<Button>().add_listener([this] { ++clicks; });
            GameObject& stick = canvas.add_child("joystickButton");
            rect_transform(stick).place(anchor::bottom_left, {200, 190}, {260, 260});
            stick.add_component<Image>();
            stick.add_component<OnScreenControl>().axes = {"Horizontal", "Vertical"};
            GameObject& run = canvas.add_child("runButton");
            rect_transform(run).place(anchor::bottom_right, {-310, 110}, {130, 130});
            run.add_component<Image>();
            run.add_component<OnScreenControl>().axes = {"Sprint"};
            panel = &canvas.add_child("pausePanal");
            rect_transform(*panel).stretch();
            panel->add_component<Image>();
            panel->set_active(false);
        });
    }
    // The reference point under the window pixel at the centre of `name`'s rectangle in a
    // window of w x h.
    glm::vec2 centre_through_window(const char* name, float w, float h) {
        const ScreenScale s(w, h);
        // Both the object and its rectangle are dereferenced unchecked, so the name must be one
        // that SetUp created with a rectangle.
        const auto px = s.to_pixels(*screen_rect(*t->find(name)));
        return s.to_reference((px.min + px.max) * 0.5f);
    }
    rr::testing::TestEngine t;
    GameObject* panel = nullptr;
    int clicks = 0;
};

TEST_F(PointerTest, AClickAtAButtonsPixelsTapsItUnlessAPanelCoversIt) {
    rr::window::PointerInput mouse;
    // One click in each of three windows makes the three counted below. The 1000 x 900 window has
    // another shape than the reference screen, so the two directions scale differently.
    for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(640, 360), glm::vec2(1000, 900)}) {
        mouse.press(t.engine(), centre_through_window("PAUSE", window.x, window.y));
        mouse.release(t.engine());
    }
    EXPECT_EQ(clicks, 3);
    // The panel now covers the button, so the press must stop at the panel and leave the count at
    // 3.
    panel->set_active(true);
    mouse.press(t.engine(), centre_through_window("PAUSE", 640, 360));
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, AStickFollowsTheDragAndAHoldButtonFeedsOneUntilLetGo) {
    rr::window::PointerInput mouse;
    // This rectangle is already in reference coordinates, which is what the pointer takes, so no
    // conversion through a window is needed.
    const ScreenRect stick = *screen_rect(*t->find("joystickButton"));
    mouse.press(t.engine(), stick.centre());
    EXPECT_EQ(t->input().axis("Horizontal"), 0.0f);
    // The stick is 260 wide, so half its size is 130 and a drag of 65 gives 0.5.
    mouse.move(t.engine(), stick.centre() + glm::vec2(65, 0));  // half way to the right edge
    EXPECT_FLOAT_EQ(t->input().axis("Horizontal"), 0.5f);
    // 400 over 130 is about 3.1, which is limited to 1. Horizontal falls back to 0 because the
    // axes come from the latest position, not from the sum of the moves.
    mouse.move(t.engine(), stick.centre() + glm::vec2(0, 400));  // far above: full up
    EXPECT_FLOAT_EQ(t->input().axis("Vertical"), 1.0f);
    EXPECT_NEAR(t->input().axis("Horizontal"), 0.0f, 1e-6);
    mouse.release(t.engine());
    EXPECT_EQ(t->input().axis("Vertical"), 0.0f);

    mouse.press(t.engine(), centre_through_window("runButton", 640, 360));
    EXPECT_EQ(t->input().axis("Sprint"), 1.0f);
    mouse.release(t.engine());
    EXPECT_EQ(t->input().axis("Sprint"), 0.0f);
    // Pressed where no control is: nothing held, the axes stay as they are.
    mouse.press(t.engine(), {640, 360});
    // A move counts only for a control taken by the press before it, so this one must not reach
    // the stick.
    mouse.move(t.engine(), {700, 400});
    EXPECT_EQ(t->input().axis("Horizontal"), 0.0f);
}

// The rectangle starts at (100, 100) and is 200 x 100, so its centre is (200, 150) and its half
// sizes are 100 and 50. The point (200, 125) therefore gives -25 / 50 = -0.5 vertically.
TEST(StickAxes, OffsetOverHalfTheSizeInsideTheUnitCircle) {
    const ScreenRect r{{100, 100}, {200, 100}};
    EXPECT_EQ(rr::window::stick_axes(r, {200, 150}), glm::vec2(0, 0));
    EXPECT_EQ(rr::window::stick_axes(r, {300, 150}), glm::vec2(1, 0));
    EXPECT_EQ(rr::window::stick_axes(r, {200, 125}), glm::vec2(0, -0.5f));
    // The corner works out as (1, 1), of length about 1.41, and has to be brought back to length 1
    // so that a diagonal is no stronger than a straight push.
    const glm::vec2 corner = rr::window::stick_axes(r, {300, 200});
    EXPECT_NEAR(glm::length(corner), 1.0f, 1e-5);
    // A rectangle without size has no half size to divide by; the result must be zero, not
    // infinity or NaN.
    EXPECT_EQ(rr::window::stick_axes(ScreenRect{{0, 0}, {0, 0}}, {1, 1}), glm::vec2(0, 0));
}

}  // namespace
