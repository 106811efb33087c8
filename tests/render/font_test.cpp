/*
 * Checks glyph atlases, text layout and the decoding of UTF-8. The fixture loads the UI font anew
 * for each of its tests; a test asks the font for an atlas at a pixel size and passes that atlas
 * back to measure or layout. The quads that layout returns are reduced to one bounding extent, and
 * the expectations rest on that extent, the number of quads and the width used.
 */
#include "render/font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace rr::render;

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        font = Font::load_ui_font(error);
        // A fatal failure in SetUp keeps the test body from running, so no test touches a null
        // font.
        ASSERT_TRUE(font) << error;
    }
    std::unique_ptr<Font> font;
};

struct Extent {
    // The limits start inside out so that the first quad replaces them all; with no quads, left
    // stays greater than right.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
};
Extent extent(const std::vector<GlyphQuad>& quads) {
    Extent e;
    for (const GlyphQuad& q : quads) {
        e.left = std::min(e.left, q.x0);
        e.right = std::max(e.right, q.x1);
        e.top = std::min(e.top, q.y0);
        e.bottom = std::max(e.bottom, q.y1);
    }
    return e;
}

TEST_F(FontTest, AtlasesHoldTheGamesCharactersAtEachSize) {
    for (int size : {12, 24, 96}) {
        SCOPED_TRACE(size);
        const FontAtlas& atlas = font->at_size(size);
        EXPECT_EQ(atlas.pixel_size(), size);
        EXPECT_EQ(atlas.coverage().size(), static_cast<std::size_t>(atlas.width()) *
                                               static_cast<std::size_t>(atlas.height()));
        EXPECT_GT(atlas.line_height(), size * 0.9f);
        // The glyph of "I" is one bar: full ink on its middle row in the atlas.
        const FontAtlas::Glyph& bar = atlas.glyph(U'I');
        EXPECT_GT(bar.advance, size * 0.2f);
        // Glyph corners are fractions of the atlas, so they are scaled by its size to find pixels;
        // coverage is stored row by row.
        const int y = static_cast<int>((bar.t0 + bar.t1) / 2 * static_cast<float>(atlas.height()));
        int ink = 0;
        for (int x = static_cast<int>(bar.s0 * static_cast<float>(atlas.width()));
             x < static_cast<int>(bar.s1 * static_cast<float>(atlas.width())); ++x)
            ink = std::max<int>(ink,
                                atlas.coverage()[static_cast<std::size_t>(y * atlas.width() + x)]);
        EXPECT_GT(ink, 200);
        // Characters outside the atlas show as '?'.
        EXPECT_EQ(&atlas.glyph(U'\U0001F600'), &atlas.glyph(U'?'));
        EXPECT_NE(&atlas.glyph(U'é'), &atlas.glyph(U'?'));
        EXPECT_NE(&atlas.glyph(U'…'), &atlas.glyph(U'?'));
    }
    // The same address twice: an atlas is kept for its size, not built again.
    EXPECT_EQ(&font->at_size(24), &font->at_size(24));
}

TEST_F(FontTest, OneLineIsCentredInItsBox) {
    const FontAtlas& atlas = font->at_size(24);
    TextBox box{400, 100};
    float used = 0;
    const auto quads = font->layout(atlas, "Paused", box, &used);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_NEAR(used, font->measure(atlas, "Paused"), 0.01f);
    const Extent e = extent(quads);
    // Centred means equal gaps: text from 150 to 250 leaves 150 on either side of a box 400 wide.
    EXPECT_NEAR(e.left, 400 - e.right, 4.0f);
    EXPECT_NEAR(e.top, 100 - e.bottom, 8.0f);
    box.horizontal = TextBox::Align::Start;
    box.vertical = TextBox::Align::Start;
    const Extent start = extent(font->layout(atlas, "Paused", box));
    EXPECT_LT(start.left, 3.0f);
    EXPECT_LT(start.top, 12.0f);
}

TEST_F(FontTest, LongTextWrapsAtSpacesInsideTheBoxAndNewlinesBreak) {
    const FontAtlas& atlas = font->at_size(24);
    const std::string line =
        "Help! A boy fell into the old quarry. Drive to the marked spot, then walk down.";
    const float one_line = font->measure(atlas, line);
    TextBox box{one_line / 3, 400};
    float used = 0;
    const auto quads = font->layout(atlas, line, box, &used);
    EXPECT_LE(used, box.width);
    const Extent e = extent(quads);
    EXPECT_GE(e.left, -1.0f);
    EXPECT_LE(e.right, box.width + 1.0f);
    // An estimate from the ink, so a range is allowed: an extent of 2.7 line heights rounds to 3
    // and counts as 4 lines.
    const int lines = static_cast<int>(std::round((e.bottom - e.top) / atlas.line_height())) + 1;
    EXPECT_GE(lines, 3);
    EXPECT_LE(lines, 5);
    // Every character but the spaces is drawn.
    EXPECT_EQ(quads.size(), static_cast<std::size_t>(std::count_if(
                                line.begin(), line.end(), [](char c) { return c != ' '; })));

    const Extent two = extent(font->layout(atlas, "one\ntwo", TextBox{0, 0}));
    EXPECT_GT(two.bottom - two.top, atlas.line_height());
    // A word wider than the box stays whole.
    const auto word = font->layout(atlas, "Unbreakable", TextBox{10, 50});
    EXPECT_EQ(word.size(), 11u);
}

TEST(Utf8, BytesThatAreNoUtf8ReadAsQuestionMarks) {
    EXPECT_EQ(decode_utf8("caf\xC3\xA9"), U"café");
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(decode_utf8("a\xFF"
                          "b"),
              U"a?b");
    // The start of a three-byte character cut short: each stray byte gives its own mark.
    EXPECT_EQ(decode_utf8("\xE2\x80"), U"??");
}

}  // namespace
