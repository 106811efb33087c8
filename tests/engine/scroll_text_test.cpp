// A button's pressed look after a tap, and a long text shown a window of lines at a time:
// wrapping, the ends it stops at, the axis it takes only when on top, the drag, and a
// text that changes under it.

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace rr::platform {
namespace {

using testing::TestEngine;

TEST(ButtonLook, ATapShowsPressedForAMomentAndAHoldUntilLetGo) {
    TestEngine t;
    Button* b = nullptr;
    t.scene_with([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.add_component<Canvas>();
        GameObject& o = canvas.add_child("Go");
        rect_transform(o).place(anchor::centre, {0, 0}, {200, 80});
        o.add_component<Image>();
        b = &o.add_component<Button>();
    });
    EXPECT_FALSE(b->pressed());
    ASSERT_TRUE(tap(b->game_object()));
    EXPECT_TRUE(b->pressed()) << "at once, for a picture taken right after the tap";
    t.run(Button::kPressFlash * 0.5);
    EXPECT_TRUE(b->pressed());
    t.run(Button::kPressFlash);
    EXPECT_FALSE(b->pressed());
    b->held = true;
    t.run(1.0);
    EXPECT_TRUE(b->pressed());
    b->held = false;
    EXPECT_FALSE(b->pressed());
    // A button that cannot be clicked does not flash.
    b->interactable = false;
    EXPECT_FALSE(tap(b->game_object()));
    EXPECT_FALSE(b->pressed());
}

struct Scrolling {
    TestEngine t;
    Text* source = nullptr;
    ScrollText* scroll = nullptr;
    GameObject* cover = nullptr;

    // A view of `size` showing `text` at 20 px.
    explicit Scrolling(std::string text, glm::vec2 size = {520, 100}) {
        t.scene_with([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.add_component<Canvas>();
            GameObject& src = canvas.add_child("source");
            source = &src.add_component<Text>();
            source->text = std::move(text);
            source->set_enabled(false);
            GameObject& area = canvas.add_child("area");
            rect_transform(area).place(anchor::centre, {0, 0}, size);
            area.add_component<Image>().color = {0, 0, 0, 0};
            scroll = &area.add_component<ScrollText>();
            GameObject& v = area.add_child("view");
            rect_transform(v).stretch();
            auto& view = v.add_component<Text>();
            view.font_size = 20;
            scroll->view = view;
            scroll->source = *source;
            for (const char* name : {"up", "down"}) {
                GameObject& o = area.add_child(name);
                rect_transform(o).place(anchor::top_right, {-20, -20}, {40, 40});
                o.add_component<Image>();
                (std::string(name) == "up" ? scroll->up : scroll->down) = o.add_component<Button>();
            }
            cover = &canvas.add_child("cover");
            rect_transform(*cover).stretch();
            cover->add_component<Image>();
            cover->set_active(false);
        });
        t.frames(1);
    }
    const std::string& shown() const { return scroll->view->text; }
};

// Words "w0 w1 ..." of four letters each.
std::string words(int n) {
    std::ostringstream out;
    for (int i = 0; i < n; ++i) out << (i ? " " : "") << "w" << (100 + i);
    return out.str();
}

// Line `i` of the whole text, read through the window.
std::string line_of(Scrolling& s, int i) {
    const int last = std::max(0, s.scroll->line_count() - s.scroll->lines_shown());
    s.scroll->scroll_by(std::min(i, last) - s.scroll->first_line());
    std::istringstream window(s.shown());
    std::string line;
    for (int k = 0; k <= i - s.scroll->first_line(); ++k) std::getline(window, line);
    return line;
}

TEST(ScrollText, WrapsAtWordsAndKeepsEveryWordInOrder) {
    // 520 px at 20 px; 100 px tall.
    const std::string text = words(60) + "\n\nEnd of it.";
    Scrolling s(text);
    const auto per_line = static_cast<std::size_t>(520 / (20 * ScrollText::kGlyphWidth));
    ASSERT_GT(s.scroll->line_count(), s.scroll->lines_shown());
    EXPECT_EQ(s.scroll->lines_shown(), static_cast<int>(100 / (20 * ScrollText::kLineHeight)));
    std::string joined;
    for (int i = 0; i < s.scroll->line_count(); ++i) {
        const std::string l = line_of(s, i);
        EXPECT_LE(l.size(), per_line) << l;
        EXPECT_FALSE(!l.empty() && (l.front() == ' ' || l.back() == ' ')) << "\"" << l << "\"";
        joined += (i ? "\n" : "") + l;
    }
    // Lines break where spaces were, and the paragraphs stay apart.
    std::string expected = text;
    for (std::size_t k = 0; k < joined.size() && k < expected.size(); ++k)
        if (joined[k] == '\n' && expected[k] == ' ') expected[k] = '\n';
    EXPECT_EQ(joined, expected);
}

TEST(ScrollText, StopsAtBothEndsAndItsButtonsSayWhereMoreLies) {
    struct Case {
        const char* what;
        int by;
        int first;
        bool up, down;
    };
    Scrolling s(words(80));
    const int last = s.scroll->line_count() - s.scroll->lines_shown();
    ASSERT_GT(last, 2);
    const Case cases[] = {
        {"at the start", 0, 0, false, true},
        {"one on", 1, 1, true, true},
        {"past the end", 1000, last, true, false},
        {"back past the start", -1000, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.scroll->scroll_by(c.by);
        EXPECT_EQ(s.scroll->first_line(), c.first);
        EXPECT_EQ(s.scroll->up->interactable, c.up);
        EXPECT_EQ(s.scroll->down->interactable, c.down);
    }
    // A text that fits has nowhere to go.
    Scrolling short_text("Short.");
    EXPECT_EQ(short_text.shown(), "Short.");
    EXPECT_FALSE(short_text.scroll->up->interactable);
    EXPECT_FALSE(short_text.scroll->down->interactable);
}

TEST(ScrollText, TakesTheScrollAxisOnlyWhileOnTopAndFollowsADrag) {
    Scrolling s(words(200));
    ASSERT_GT(s.scroll->line_count() - s.scroll->lines_shown(), 6);
    s.t->input().set_axis("Scroll", 3);
    s.t.frames(1);
    EXPECT_EQ(s.scroll->first_line(), 3);
    EXPECT_EQ(s.t->input().axis("Scroll"), 0.0f) << "taken, so it moves once";
    s.t.frames(1);
    EXPECT_EQ(s.scroll->first_line(), 3);

    s.cover->set_active(true);
    s.t->input().set_axis("Scroll", 2);
    s.t.frames(1);
    EXPECT_EQ(s.scroll->first_line(), 3) << "covered: the text below does not move";
    EXPECT_EQ(s.t->input().axis("Scroll"), 2.0f);
    s.cover->set_active(false);
    s.t->input().set_axis("Scroll", 0);

    // A drag up by two lines' height and a bit moves two lines on; down again, back.
    const float line = 20 * ScrollText::kLineHeight;
    s.scroll->drag_by(line * 0.6f);
    EXPECT_EQ(s.scroll->first_line(), 3);
    s.scroll->drag_by(line * 1.6f);
    EXPECT_EQ(s.scroll->first_line(), 5);
    s.scroll->drag_by(-line * 2.2f);
    EXPECT_EQ(s.scroll->first_line(), 3);
}

TEST(ScrollText, ANewSourceTextIsWrappedAgainAndStaysWithinItsEnds) {
    Scrolling s(words(80));
    s.scroll->scroll_by(1000);
    s.source->text = words(3);
    s.t.frames(1);
    EXPECT_EQ(s.scroll->first_line(), 0);
    EXPECT_EQ(s.shown(), words(3));
    // Nor does text of no UTF-8 or an overlong word break it: it is cut into lines.
    s.source->text = std::string(300, 'x') + "\xff\xfe" + std::string(5, '\n');
    s.t.frames(1);
    EXPECT_GE(s.scroll->line_count(), 300 / static_cast<int>(520 / (20 * ScrollText::kGlyphWidth)));
    s.source->text.clear();
    s.t.frames(1);
    EXPECT_EQ(s.shown(), "");
}

}  // namespace
}  // namespace rr::platform
