/*
 * Bakes a TrueType file into glyph atlases and turns texts into positioned quads. load() keeps the
 * file's bytes for the life of the Font, because stb_truetype reads from them at each query;
 * at_size() packs one pixel size on first use and caches it. layout() and fitted_size() share
 * break_lines(), so a text wraps when drawn as it did when its size was chosen. An atlas points
 * back to its Font for kerning and lives as long as it does, since the cache drops none.
 */
#include "render/font.hpp"

#include "engine/ui/icons.hpp"

#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace rr::render {

namespace {

// What the game writes: ASCII, Latin-1 and the usual typographic marks.
struct Range {
    char32_t first;
    int count;
};
// The counts are an exclusive end less the first character: 0x7F - 0x20 is 95, for 0x20 to 0x7E.
// The first range has to keep '?', which FontAtlas::glyph() falls back to.
constexpr std::array<Range, 5> kRanges = {{
    {0x20, 0x7F - 0x20},
    {0xA0, 0x100 - 0xA0},
    {0x2013, 2},  // en and em dash
    {0x2018, 8},  // curly quotes
    {0x2026, 1},  // ellipsis
}};

}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

std::u32string decode_utf8(std::string_view utf8) {
    std::u32string out;
    auto it = utf8.begin();
    while (it != utf8.end()) {
        try {
            out.push_back(static_cast<char32_t>(utf8::next(it, utf8.end())));
        } catch (const utf8::exception&) {
            // One byte is skipped per failure, as utf8::next leaves `it` in place when it throws.
            // A three-byte character cut after its second byte therefore reads as two '?'.
            out.push_back(U'?');
            ++it;
        }
    }
    return out;
}

Font::Font() : info_(std::make_unique<Info>()) {}
// Defined here, where Info is complete, since the unique_ptr to it needs that to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the font \"" + path + "\"";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // stbtt_InitFont stores a pointer into data_, so data_ must not be reassigned or resized once
    // the font is set up.
    font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (font->data_.empty() || offset < 0 ||
        !stbtt_InitFont(&font->info_->font, font->data_.data(), offset)) {
        error = "the font \"" + path + "\" is no TrueType font";
        return nullptr;
    }
    return font;
}

std::unique_ptr<Font> Font::load_ui_font(std::string& error) {
    return load(RR_UI_FONT, error);
}

std::unique_ptr<Font> Font::load_bold_font(std::string& error) {
    return load(RR_BOLD_FONT, error);
}

std::unique_ptr<Font> Font::load_icon_font(std::string& error) {
    auto font = load(RR_ICON_FONT, error);
    if (font) {
        // Set before the first at_size(): an atlas already cached is not baked again for a changed
        // list.
        font->only_.assign(platform::icon::kAll.begin(), platform::icon::kAll.end());
        font->only_.push_back(U'?');
    }
    return font;
}

const FontAtlas& Font::at_size(int pixel_size) {
    // The clamped size is the cache key, so requests for 256 and 300 share one atlas.
    pixel_size = std::clamp(pixel_size, 4, 256);
    auto& slot = atlases_[pixel_size];
    if (slot) return *slot;
    auto atlas = std::make_unique<FontAtlas>();
    atlas->font_ = this;
    atlas->pixel_size_ = pixel_size;
    const stbtt_fontinfo& f = info_->font;
    atlas->scale_ = stbtt_ScaleForPixelHeight(&f, static_cast<float>(pixel_size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
    atlas->ascent_ = std::round(static_cast<float>(ascent) * atlas->scale_);
    atlas->line_height_ = std::round(static_cast<float>(ascent - descent + gap) * atlas->scale_);

    std::vector<Range> wanted(kRanges.begin(), kRanges.end());
    if (!only_.empty()) {
        wanted.clear();
        for (char32_t c : only_) wanted.push_back({c, 1});
    }
    // Sized before the loop, so that the pointers into these vectors handed to `ranges` stay valid
    // through packing.
    std::vector<std::vector<stbtt_packedchar>> packed(wanted.size());
    std::vector<stbtt_pack_range> ranges(wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        packed[i].resize(static_cast<std::size_t>(wanted[i].count));
        ranges[i] = {};
        ranges[i].font_size = static_cast<float>(pixel_size);
        ranges[i].first_unicode_codepoint_in_range = static_cast<int>(wanted[i].first);
        ranges[i].num_chars = wanted[i].count;
        ranges[i].chardata_for_range = packed[i].data();
    }
    // The smallest square that holds every glyph.
    for (int side = 256;; side *= 2) {
        // Cleared at every attempt, so nothing of a smaller, failed packing remains. The 1 passed
        // to stbtt_PackBegin is the texel of padding between glyphs.
        atlas->coverage_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->coverage_.data(), side, side, 0, 1, nullptr)) continue;
        // Without this a character the font lacks would be packed as the font's missing-glyph box,
        // and glyph() would not fall back to '?'.
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        const int fitted = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges.data(),
                                                static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        // At 4096 the search ends even if something did not fit; a character left without room
        // keeps its zeroed entry, is skipped below and shows as '?'.
        if (fitted || side >= 4096) {
            atlas->width_ = atlas->height_ = side;
            break;
        }
    }
    const float w = static_cast<float>(atlas->width_), h = static_cast<float>(atlas->height_);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        for (int k = 0; k < wanted[i].count; ++k) {
            const stbtt_packedchar& p = packed[i][static_cast<std::size_t>(k)];
            const char32_t c = wanted[i].first + static_cast<char32_t>(k);
            // Both tests are needed: a space has no pixels but does have an advance, and dropping
            // it would put a '?' between words.
            if (p.x1 == p.x0 && p.xadvance == 0) continue;  // not in the font
            atlas->glyphs_[c] = {p.xoff,   p.yoff,   p.xoff2,  p.yoff2,   p.x0 / w,
                                 p.y0 / h, p.x1 / w, p.y1 / h, p.xadvance};
        }
    slot = std::move(atlas);
    return *slot;
}

const FontAtlas::Glyph& FontAtlas::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    it = glyphs_.find(U'?');
    if (it != glyphs_.end()) return it->second;
    static const Glyph none{};  // a font without '?' (the icon font) shows nothing
    return none;
}

float FontAtlas::kerning(char32_t a, char32_t b) const {
    const stbtt_fontinfo& f = font_->info_->font;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&f, static_cast<int>(a), static_cast<int>(b))) *
           scale_;
}

namespace {

// One line's characters [begin, end) and its width.
struct Line {
    std::size_t begin, end;
    float width;
};

// Kerning counts between neighbours inside the range: "AV" measures A, plus the kern of the pair,
// plus V, with nothing added after the last character.
float advance_of(const FontAtlas& atlas, const std::u32string& text, std::size_t begin,
                 std::size_t end) {
    float x = 0;
    for (std::size_t i = begin; i < end; ++i) {
        x += atlas.glyph(text[i]).advance;
        if (i + 1 < end) x += atlas.kerning(text[i], text[i + 1]);
    }
    return x;
}

// Breaks at "\n" and, when `width` > 0, at the last space that keeps a line inside it.
// A single word wider than the box stays whole on its own line.
std::vector<Line> break_lines(const FontAtlas& atlas, const std::u32string& text, float width) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    float x = 0;                               // the pen after text[begin, i)
    std::size_t space = std::u32string::npos;  // the last break point on this line
    float before_space = 0;
    // Runs one step past the end to emit the last line, so an empty text gives one line of zero
    // width and a closing "\n" adds an empty line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.push_back({begin, i, x});
            begin = i + 1;
            x = 0;
            space = std::u32string::npos;
            continue;
        }
        // A space that opens a line is no break point, as breaking there would leave an empty
        // line.
        if (text[i] == U' ' && i > begin) {
            space = i;
            before_space = x;
        }
        float next = x + atlas.glyph(text[i]).advance;
        if (i > begin) next += atlas.kerning(text[i - 1], text[i]);
        // At 10 pixels a character, no kerning and a width of 50, "aaa bbb" overflows at the
        // second b (60): the line ends before the space at 30, and the next starts with "bb" at
        // 20. An overhanging space does not itself break the line.
        if (width > 0 && next > width && space != std::u32string::npos && text[i] != U' ') {
            lines.push_back({begin, space, before_space});
            begin = space + 1;
            space = std::u32string::npos;
            x = advance_of(atlas, text, begin, i + 1);
            continue;
        }
        x = next;
    }
    return lines;
}

float aligned(TextBox::Align a, float room, float used) {
    switch (a) {
        case TextBox::Align::Start:
            return 0;
        case TextBox::Align::Centre:
            // Rounded to keep glyphs on whole pixels. A text larger than its room gets a negative
            // offset and overhangs both sides: 120 in 100 starts at -10.
            return std::round((room - used) * 0.5f);
        case TextBox::Align::End:
            return room - used;
    }
    return 0;
}

}  // namespace

std::vector<GlyphQuad> Font::layout(const FontAtlas& atlas, std::string_view utf8,
                                    const TextBox& box, float* width_used) const {
    const std::u32string text = decode_utf8(utf8);
    const std::vector<Line> lines = break_lines(atlas, text, box.width);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    if (width_used) *width_used = widest;

    std::vector<GlyphQuad> quads;
    const float block = atlas.line_height() * static_cast<float>(lines.size());
    float top = aligned(box.vertical, box.height, block);
    for (const Line& l : lines) {
        // Without a box width the lines align to the widest of them, so a centred block is centred
        // about itself.
        float pen = aligned(box.horizontal, box.width > 0 ? box.width : widest, l.width);
        const float baseline = top + atlas.ascent();
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const FontAtlas::Glyph& g = atlas.glyph(text[i]);
            if (g.x1 > g.x0)
                quads.push_back({pen + g.x0, baseline + g.y0, pen + g.x1, baseline + g.y1, g.s0,
                                 g.t0, g.s1, g.t1});
            pen += g.advance;
            if (i + 1 < l.end) pen += atlas.kerning(text[i], text[i + 1]);
        }
        top += atlas.line_height();
    }
    return quads;
}

float Font::measure(const FontAtlas& atlas, std::string_view utf8) const {
    const std::u32string text = decode_utf8(utf8);
    return advance_of(atlas, text, 0, text.size());
}

// Steps down by a tenth in whole pixels: from 24 it tries 21, 18, 16, 14, 12 and 10, and the sizes
// between are not tried. Each size tried is baked and stays in the font's cache.
int fitted_size(Font& font, std::string_view utf8, float width, float height, int pixel_size,
                bool* fits) {
    // Wrapping first: each smaller size wraps again before it counts as too big.
    for (int size = std::max(pixel_size, kSmallestText);;
         size = std::max(size * 9 / 10, kSmallestText)) {
        const FontAtlas& atlas = font.at_size(size);
        const std::u32string text = decode_utf8(utf8);
        const std::vector<Line> lines = break_lines(atlas, text, width);
        float widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const float tall = atlas.line_height() * static_cast<float>(lines.size());
        // Half a pixel of slack keeps rounding from rejecting a text that just fits.
        const bool ok = widest <= width + 0.5f && tall <= height + 0.5f;
        if (ok || size == kSmallestText) {
            if (fits) *fits = ok;
            return size;
        }
    }
}

}  // namespace rr::render
