// Checks the window's pictures of screens.play for what they must show: the splash
// picture's colours where the splash is laid out, the HUD's clock and the win panel's
// title legible in their rectangles, and the win panel dimming the whole world.

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"
#include "render/font.hpp"
#include "render/screen_scale.hpp"
#include "scenes/build_list.hpp"
#include "support/scene_objects.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace rr;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    glm::vec3 at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // The mean colour of the fractions [x0, x1) x [y0, y1) of the picture (y down).
    glm::vec3 mean(float x0, float y0, float x1, float y1) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n)
                sum += at(x, y);
        return n ? sum / static_cast<float>(n) : sum;
    }
};

Image load(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* p = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (!p) return img;
    img.rgb.assign(p, p + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
    stbi_image_free(p);
    return img;
}

std::string shots() {
    const char* d = std::getenv("RR_SCREENS");
    return d ? d : ".";
}
std::string assets() {
    const char* d = std::getenv("RR_ASSETS");
    return d ? d : "assets";
}

// The rectangle of `path` in `scene`, as built, on a 1280x720 picture.
render::PixelRect laid_out(const char* scene, const char* name, const char* child, int* font_size) {
    platform::Engine e(scenes::game_build_list());
    e.set_real_clock(std::make_unique<platform::ManualRealClock>());
    e.app().set_assets_path(assets());  // the mission's level files
    e.prefs().set_int("Mode", 1);
    e.load_scene(scene);
    e.step(1.0 / 60);
    platform::GameObject* o = rr::testing::find_any(e, name);
    if (o && child) o = o->find_child(child);
    if (!o) return {};
    if (auto* t = o->get_component<platform::Text>()) *font_size = t->font_size;
    return render::ScreenScale(1280, 720).to_pixels(platform::screen_rect(*o).value());
}

// How well the picture's brightness in `r` follows the ink of `text` laid out there as
// the window lays it out (in bold): the correlation of the two, 1 for a perfect match, -1
// for a dark text on a light card matched as well.
double legibility(const Image& shot, const render::PixelRect& r, const std::string& text,
                  int font_size) {
    std::string error;
    auto font = render::Font::load_bold_font(error);
    if (!font) return 0;
    const render::FontAtlas& atlas = font->at_size(font_size);
    const int w = static_cast<int>(r.max.x - r.min.x), h = static_cast<int>(r.max.y - r.min.y);
    std::vector<float> ink(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    for (const render::GlyphQuad& q :
         font->layout(atlas, text, render::TextBox{r.max.x - r.min.x, r.max.y - r.min.y}))
        for (int y = static_cast<int>(q.y0); y < static_cast<int>(q.y1); ++y)
            for (int x = static_cast<int>(q.x0); x < static_cast<int>(q.x1); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const float s =
                    q.s0 + (q.s1 - q.s0) * (static_cast<float>(x) + 0.5f - q.x0) / (q.x1 - q.x0);
                const float t =
                    q.t0 + (q.t1 - q.t0) * (static_cast<float>(y) + 0.5f - q.y0) / (q.y1 - q.y0);
                const int ax = std::min(atlas.width() - 1,
                                        static_cast<int>(s * static_cast<float>(atlas.width())));
                const int ay = std::min(atlas.height() - 1,
                                        static_cast<int>(t * static_cast<float>(atlas.height())));
                ink[static_cast<std::size_t>(y * w + x)] =
                    atlas.coverage()[static_cast<std::size_t>(ay * atlas.width() + ax)] / 255.0f;
            }
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = static_cast<double>(ink.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec3 c =
                shot.at(static_cast<int>(r.min.x) + x, static_cast<int>(r.min.y) + y);
            const double a = ink[static_cast<std::size_t>(y * w + x)];
            const double b = (c.r + c.g + c.b) / 3.0;
            sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
        }
    const double cov = sab / n - sa / n * sb / n;
    const double va = saa / n - sa / n * sa / n, vb = sbb / n - sb / n * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

TEST(WindowScreens, TheFirstSceneShowsTheSplashPicture) {
    const Image shot = load(shots() + "/first-scene.png");
    ASSERT_EQ(shot.w, 1280) << "no first-scene.png in " << shots();
    const Image splash = load(assets() + "/StreamingAssets/RobotRescue/UserSplash.jpg");
    ASSERT_GT(splash.w, 0);
    // The splash fills the screen; its top band is clear of the texts laid over it.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const float x0 = 0.25f * static_cast<float>(k), x1 = x0 + 0.25f;
        const glm::vec3 want = splash.mean(x0, 0.0f, x1, 0.2f), got = shot.mean(x0, 0.0f, x1, 0.2f);
        EXPECT_LT(glm::length(want - got), 20.0f)
            << want.r << "," << want.g << "," << want.b << " vs " << got.r << "," << got.g << ","
            << got.b;
    }
}

TEST(WindowScreens, TheMissionHudShowsItsClockWhereItIsLaidOut) {
    const Image shot = load(shots() + "/mission.png");
    ASSERT_EQ(shot.w, 1280);
    int size = 0;
    const render::PixelRect clock = laid_out("GamePlay", "timetext", nullptr, &size);
    const double clock_text = legibility(shot, clock, "2:29", size);
    EXPECT_GT(clock_text, 0.5);
    // Another text there matches clearly worse (the town behind the clock matches neither).
    EXPECT_LT(legibility(shot, clock, "8:88", size), clock_text - 0.15);
}

TEST(WindowScreens, TheWinPanelCoversTheWorldWithItsTitleOnTop) {
    const Image win = load(shots() + "/win.png"), mission = load(shots() + "/mission.png");
    ASSERT_EQ(win.w, 1280);
    ASSERT_EQ(mission.w, 1280);
    // The world at both sides beside the card and clear of the HUD: dimmed to well under half
    // the brightness of the grass and sky beside the road in play (the road itself, dark
    // asphalt, is no measure of it; the win's camera stands elsewhere).
    const glm::vec3 lit =
        (mission.mean(0.0f, 0.35f, 0.17f, 0.41f) + mission.mean(0.83f, 0.3f, 1.0f, 0.36f)) * 0.5f;
    for (auto [x0, y0] : {std::pair{0.0f, 0.35f}, std::pair{0.83f, 0.3f}, std::pair{0.0f, 0.93f},
                          std::pair{0.83f, 0.93f}}) {
        SCOPED_TRACE(::testing::Message() << x0 << "," << y0);
        const glm::vec3 dim = win.mean(x0, y0, x0 + 0.17f, y0 + 0.06f);
        EXPECT_LT(dim.r + dim.g + dim.b, 0.45f * (lit.r + lit.g + lit.b));
    }
    int size = 0;
    const render::PixelRect title = laid_out("GamePlay", "GameWin", "title", &size);
    EXPECT_GT(std::abs(legibility(win, title, "Mission complete!", size)), 0.5);
}

}  // namespace
