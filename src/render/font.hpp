#pragma once
// The UI font: a TrueType file baked into glyph atlases (one per pixel size), and texts
// laid out in a box as glyph quads. All of it runs without a screen.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::render {

// A glyph placed in pixels (y down, from the box's top left) and its place in the atlas
// (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

struct TextBox {
    float width = 0;  // lines wrap at word breaks to fit; 0 or less: no wrapping
    float height = 0;
    enum class Align { Start, Centre, End };
    Align horizontal = Align::Centre;
    Align vertical = Align::Centre;
};

// The glyphs of one font at one pixel size, with their coverage in an 8-bit atlas.
class FontAtlas {
  public:
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen on the baseline, pixels
        float s0, t0, s1, t1;
        float advance;
    };
    int pixel_size() const { return pixel_size_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& coverage() const { return coverage_; }
    float ascent() const { return ascent_; }
    float line_height() const { return line_height_; }
    // The glyph of `c`, or of '?' for a character the atlas lacks.
    const Glyph& glyph(char32_t c) const;
    float kerning(char32_t a, char32_t b) const;

  private:
    friend class Font;
    int pixel_size_ = 0, width_ = 0, height_ = 0;
    std::vector<std::uint8_t> coverage_;
    float ascent_ = 0, line_height_ = 0, scale_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    const class Font* font_ = nullptr;
};

class Font {
  public:
    // Reads a TrueType file; null, with the reason in `error`, when it cannot.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
    // The game's UI font (DejaVu Sans), its bold for titles, and the icon font (Material
    // Icons), which bakes only the icons the screens use.
    static std::unique_ptr<Font> load_ui_font(std::string& error);
    static std::unique_ptr<Font> load_bold_font(std::string& error);
    static std::unique_ptr<Font> load_icon_font(std::string& error);
    ~Font();

    // The atlas at `pixel_size` (clamped to 4..256), baked on first use.
    const FontAtlas& at_size(int pixel_size);

    // Lays `utf8` out in `box`; `width_used` receives the widest line. Bytes that are no
    // UTF-8 show as '?'. "\n" breaks a line.
    std::vector<GlyphQuad> layout(const FontAtlas& atlas, std::string_view utf8, const TextBox& box,
                                  float* width_used = nullptr) const;
    // The width of one line of text, without wrapping.
    float measure(const FontAtlas& atlas, std::string_view utf8) const;

  private:
    friend class FontAtlas;
    Font();
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
    std::vector<char32_t> only_;  // when set, the atlases hold these characters alone
};

// The largest pixel size up to `pixel_size` (and no smaller than kSmallestText) at which
// `utf8`, wrapped at `width`, fits inside width x height; kSmallestText when even that
// overflows. `fits`, when given, says whether it does.
inline constexpr int kSmallestText = 10;
int fitted_size(Font& font, std::string_view utf8, float width, float height, int pixel_size,
                bool* fits = nullptr);

// The characters of a UTF-8 text; bytes that are no UTF-8 read as '?'.
std::u32string decode_utf8(std::string_view utf8);

}  // namespace rr::render
