// Every screen as the renderer receives it (the frame's draw list, no pixels): each control
// that takes a tap names what it does with a label or an icon, each text fits its box at a
// readable size, and each label stands out from what is drawn behind it by at least 4.5 : 1.

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"
#include "render/font.hpp"
#include "render/frame.hpp"
#include "scenes/build_list.hpp"
#include "support/engine_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

using platform::GameObject;
using render::Frame;
using render::UiItem;

struct Fonts {
    std::unique_ptr<render::Font> regular, bold, icons;
    Fonts() {
        std::string error;
        regular = render::Font::load_ui_font(error);
        bold = render::Font::load_bold_font(error);
        icons = render::Font::load_icon_font(error);
    }
    render::Font& of(int face) {
        switch (static_cast<platform::Text::Face>(face)) {
            case platform::Text::Face::Bold:
                return *bold;
            case platform::Text::Face::Icons:
                return *icons;
            default:
                return *regular;
        }
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

double luminance(glm::vec3 c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(glm::vec3 a, glm::vec3 b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of what a picture item shows (its texture's pixels times its tint).
glm::vec4 shown_colour(const UiItem& item) {
    glm::vec4 c = item.colour;
    const auto& t = item.texture;
    if (t && t->width > 0 && t->height > 0 && !t->rgba.empty()) {
        glm::dvec4 sum(0.0);
        const std::size_t n = t->rgba.size() / 4;
        for (std::size_t p = 0; p < n; ++p)
            for (int k = 0; k < 4; ++k)
                sum[k] += t->rgba[p * 4 + static_cast<std::size_t>(k)] / 255.0;
        c *= glm::vec4(sum / static_cast<double>(n));
    }
    return c;
}

bool holds(const platform::ScreenRect& r, glm::vec2 p) {
    return r.contains(p);
}

// What lies under point `p` before item `upto`, composed over `base`.
glm::vec3 behind(const Frame& f, std::size_t upto, glm::vec2 p, glm::vec3 base) {
    glm::vec3 c = base;
    for (std::size_t i = 0; i < upto; ++i) {
        const UiItem& it = f.ui[i];
        if (!holds(it.rect, p)) continue;
        glm::vec4 s(0.0f);
        if (it.kind == UiItem::Kind::Picture) {
            if (it.ring > 0 || it.fill < 1.0f) continue;  // an outline or a part-filled bar
            s = shown_colour(it);
        } else if (it.kind == UiItem::Kind::Slider) {
            s = {0.08f, 0.1f, 0.12f, 0.8f};
        } else if (it.kind == UiItem::Kind::Minimap && f.minimap_shown) {
            s = {0.1f, 0.12f, 0.15f, 0.85f};
        } else {
            continue;
        }
        c = glm::mix(c, glm::vec3(s), s.a);
    }
    return c;
}

// The checks on one drawn screen.
void expect_readable(const Frame& f, const std::string& screen) {
    SCOPED_TRACE(screen);
    for (std::size_t i = 0; i < f.ui_count; ++i) {
        const UiItem& it = f.ui[i];
        if (it.takes_taps && !it.disabled) {
            // A picture is its own label, and a stick's knob says what it is.
            bool named = it.texture != nullptr;
            for (std::size_t k = i + 1; k < f.ui_count; ++k) {
                const UiItem& in = f.ui[k];
                if (in.control != static_cast<int>(i)) continue;
                if (in.kind == UiItem::Kind::Stick ||
                    (in.kind == UiItem::Kind::Text && !in.text.empty() && in.colour.a > 0))
                    named = true;
            }
            EXPECT_TRUE(named) << "a control at " << it.rect.min.x << "," << it.rect.min.y << " ("
                               << it.rect.size.x << "x" << it.rect.size.y
                               << ") shows no label or icon";
        }
        if (it.kind != UiItem::Kind::Text || it.text.empty() || it.colour.a <= 0) continue;
        SCOPED_TRACE("\"" + it.text.substr(0, 60) + "\"");
        bool fits = false;
        render::fitted_size(fonts().of(it.face), it.text, it.rect.size.x, it.rect.size.y,
                            it.font_size, &fits);
        EXPECT_TRUE(fits) << "overflows its " << it.rect.size.x << "x" << it.rect.size.y << " box";
        if (it.disabled) continue;  // a disabled control's label is faded on purpose
        // Against the darkest and the lightest the world could show behind it.
        const glm::vec2 centre = it.rect.centre();
        for (glm::vec3 base : {glm::vec3(0.0f), glm::vec3(1.0f)}) {
            const glm::vec3 bg = behind(f, i, centre, base);
            const glm::vec3 ink = glm::mix(bg, glm::vec3(it.colour), it.colour.a);
            EXPECT_GE(contrast(ink, bg), 4.5)
                << "on " << bg.r << "," << bg.g << "," << bg.b << " with the world "
                << (base.r > 0 ? "light" : "dark");
        }
    }
}

class ScreensLook : public ::testing::Test {
  protected:
    rr::testing::TestEngine t{scenes::game_build_list()};

    // The first object of that name, shown or not.
    GameObject* at(const char* name) {
        GameObject* found = nullptr;
        for (const platform::Scene* scene : {t->active_scene(), &t->persistent_scene()})
            if (scene)
                scene->for_each_object([&](GameObject& o) {
                    if (!found && o.name() == name) found = &o;
                });
        if (!found) ADD_FAILURE() << "no " << name;
        return found;
    }
    void show(const char* name, bool shown) {
        if (GameObject* o = at(name)) o->set_active(shown);
    }
    void check(const std::string& screen) {
        Frame f;
        render::capture_frame(t.engine(), f);
        expect_readable(f, screen);
    }
    Frame captured() {
        Frame f;
        render::capture_frame(t.engine(), f);
        return f;
    }
    // The face drawn for the control `name`.
    const UiItem* face_of(const Frame& f, const char* name) {
        GameObject* o = at(name);
        const auto r = o ? platform::screen_rect(*o) : std::nullopt;
        for (std::size_t i = 0; r && i < f.ui_count; ++i)
            if (f.ui[i].takes_taps && f.ui[i].rect == *r) return &f.ui[i];
        ADD_FAILURE() << "no face drawn for " << name;
        return nullptr;
    }
    // Each panel of `panels` shown alone over the screen.
    void check_panels(std::initializer_list<const char*> panels) {
        for (const char* p : panels) {
            GameObject* o = at(p);
            if (!o) continue;
            const bool was = o->active_self();
            o->set_active(true);
            check(p);
            o->set_active(was);
        }
    }
};

TEST_F(ScreensLook, FirstSceneAndMenus) {
    t->prefs().set_int("Mode", 1);
    t.load("Splash");
    t.run(0.5);
    check("Splash");
    check_panels({"consentad_untickpanel", "consenttad_tickpanel"});
    t.load("MainMenu");
    t.run(0.5);
    check("MainMenu");
    check_panels({"exitPanal", "PrivacyPolicy"});
    t.load("GunSelection");
    t.run(2.5);
    check("GunSelection");
    check_panels({"insuficientCash", "GunPenal", "rankpanel"});
    t.load("Showroom");
    t.run(1);
    check("Showroom");
    t.load("LEVEL");
    t.run(1);
    check("LEVEL modes");
    check_panels({"msg1", "msg2", "exitPanal", "loading"});
    show("Canvas2", false);
    show("Canvas1", true);
    check("LEVEL levels");
}

// A tap shows on the face at once and for a moment only; a control that cannot be used
// looks it, labels and all.
TEST_F(ScreensLook, PressedAndDisabledControlsLookIt) {
    t.load("GunSelection");
    t.run(2.5);
    Frame before = captured();
    const UiItem* next = face_of(before, "NextVehicle");
    const UiItem* previous = face_of(before, "PreviousVehicle");
    ASSERT_TRUE(next && previous);
    const glm::vec4 resting = next->colour;
    EXPECT_FALSE(next->held);
    EXPECT_TRUE(previous->disabled);
    EXPECT_FALSE(next->disabled);
    EXPECT_LT(previous->colour.a, next->colour.a * 0.75f) << "faded";
    for (std::size_t i = 0; i < before.ui_count; ++i)
        if (before.ui[i].control == static_cast<int>(previous - before.ui.data()))
            EXPECT_TRUE(before.ui[i].disabled) << "its icon fades with it";

    ASSERT_TRUE(platform::tap(*at("NextVehicle")));
    Frame pressed = captured();
    const UiItem* now = face_of(pressed, "NextVehicle");
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->held);
    EXPECT_GT(glm::length(glm::vec3(now->colour) - glm::vec3(resting)), 0.1f) << "visibly";
    expect_readable(pressed, "pressed");
    t.run(0.5);
    Frame after = captured();
    now = face_of(after, "NextVehicle");
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->held);
    EXPECT_EQ(now->colour, resting);
}

// The privacy text is far longer than its strip on the splash and its card in the menu:
// it shows at its own size a window at a time, and scrolling reaches its last line.
TEST_F(ScreensLook, LongTextsScrollAtTheirSizeToTheirEnd) {
    // The shipped text, as the screens receive it once deciphered.
    std::ifstream file(std::string(std::getenv("RR_ASSETS")) + "/privacy-policy.txt");
    const std::string all{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GT(all.size(), 1000u);
    for (const char* screen : {"Splash", "MainMenu"}) {
        SCOPED_TRACE(screen);
        t.load(screen);
        t.run(0.5);
        show("PrivacyPolicy", true);
        t.frames(1);  // its first frame shows what it has read
        auto* scroll = at("privacyScroll")->get_component<platform::ScrollText>();
        ASSERT_TRUE(scroll && scroll->source);
        scroll->source->text = all;
        t.frames(1);
        ASSERT_GT(scroll->line_count(), scroll->lines_shown());
        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step ? "at the end" : "at the start");
            if (step) scroll->scroll_by(1000);
            Frame f = captured();
            expect_readable(f, screen);
            const platform::Text& view = *scroll->view;
            bool fits = false;
            const auto r = platform::screen_rect(view.game_object());
            ASSERT_TRUE(r);
            EXPECT_EQ(render::fitted_size(fonts().of(static_cast<int>(view.face)), view.text,
                                          r->size.x, r->size.y, view.font_size, &fits),
                      view.font_size)
                << "shrunk, not scrolled";
            EXPECT_TRUE(fits);
            const UiItem* up = face_of(f, "ScrollUp");
            const UiItem* down = face_of(f, "ScrollDown");
            ASSERT_TRUE(up && down);
            EXPECT_EQ(up->disabled, step == 0);
            EXPECT_EQ(down->disabled, step == 1);
        }
        // The last window ends with the text's last words.
        const std::string tail = all.substr(all.find_last_not_of('\n') - 20, 21);
        EXPECT_NE(scroll->view->text.find(tail), std::string::npos) << tail;
    }
}

TEST_F(ScreensLook, Mission) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        t->prefs().set_int("Mode", mode);
        t->prefs().set_int("Clevels", 0);
        t.load("GamePlay");
        t.run(1);
        check("dialogue");
        show("chatting", false);
        show("UI", true);
        check("HUD");
        // The coin balance as stored, on its chip.
        t->prefs().set_int("Coins", 1230);
        t.frames(1);
        EXPECT_EQ(at("coinText")->get_component<platform::Text>()->text, "1230");
        show("GetIn", true);
        check("HUD at the car");
        show("GetIn", false);
        show("CarControls", true);
        show("parkingImage", true);
        show("GetOut", true);
        check("HUD in the car");
        check_panels({"tutorials[0]", "tutorials[5]", "pausePanal", "GameWin", "GameFail",
                      "ExitPanal", "GameFinish"});
    }
}

TEST_F(ScreensLook, RewardWheel) {
    t.load("RewardWheel");
    t.run(0.5);
    check("start panel");
    show("panel", false);
    check("wheel");
    // The face's labels read upright on their sectors.
    {
        Frame f = captured();
        const render::WheelDraw& w = f.wheel;
        ASSERT_TRUE(w.shown);
        int texts = 0;
        for (const render::WheelDraw::Sector& sector : w.sectors)
            for (std::size_t k = sector.labels_begin; k < sector.labels_end; ++k) {
                const render::WheelLabel& l = w.labels[k];
                if (l.text.empty()) continue;
                ++texts;
                SCOPED_TRACE(l.text);
                EXPECT_LE(std::abs(std::remainder(l.angle, 360.0f)), 90.0f) << "upside down";
                EXPECT_GE(contrast(glm::vec3(l.colour), glm::vec3(sector.colour)), 4.5);
                EXPECT_GE(render::fitted_size(fonts().of(l.face), l.text, l.size.x, l.size.y,
                                              l.font_size),
                          12)
                    << "in a " << l.size.x << "x" << l.size.y << " box";
            }
        EXPECT_EQ(texts, 12) << "one name or amount a sector";
    }
    // The prize card says what a collect gave.
    ASSERT_TRUE(platform::tap(*at("CollectReward")));
    t.frames(1);
    const std::string amount = at("WonAmount")->get_component<platform::Text>()->text;
    EXPECT_TRUE(amount.starts_with("+") || amount == "No prize") << amount;
    EXPECT_FALSE(at("WonName")->get_component<platform::Text>()->text.empty());
    check("wheel after a collect");
    check_panels({"No_Enough_Coins", "NotEnoughTries", "ExchangeCoins", "GetFreeTurn"});
}

}  // namespace
}  // namespace rr
