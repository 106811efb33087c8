// The menu screens as the player touches them: every shown button on the screen, apart from
// the others and reachable; every panel over a screen covering its buttons, with its own
// buttons reachable on it and the rest of it swallowing taps.

#include "support/screen_layout.hpp"
#include "engine/ui/ui_touch.hpp"
#include "screens_fixture.hpp"

#include <functional>
#include <string>
#include <vector>

namespace rr {
namespace {

using platform::GameObject;
using platform::ScreenRect;

// The menus carry no on-screen controls: what takes touches there is their buttons.
const auto buttons_under = [](const GameObject& o) { return rr::testing::touchables(o); };

using rr::testing::kBannerStrip;

// Every menu screen keeps the banner's strip clear.
void expect_laid_out(const std::vector<const GameObject*>& shown) {
    rr::testing::expect_laid_out(shown, kBannerStrip);
}

class MenuLayout : public testing::MenuScreens {
  protected:
    // With `panel` shown over the screen whose buttons are `below`: none of those can be
    // touched, the panel's own are laid out, and off them the panel takes the tap.
    void expect_covers(std::string_view panel_path, const std::vector<const GameObject*>& below) {
        SCOPED_TRACE(panel_path);
        GameObject& panel = at(panel_path);
        panel.set_active(true);
        ASSERT_TRUE(panel.active_in_hierarchy());
        for (const GameObject* o : below) {
            if (o->is_descendant_of(panel)) continue;
            EXPECT_FALSE(platform::uncovered(*o)) << o->path() << " still takes taps";
        }
        expect_laid_out(buttons_under(panel));
        for (glm::vec2 corner : {glm::vec2{5, 5}, glm::vec2{1275, 715}}) {
            const platform::TouchHit hit = platform::hit_test(t.engine(), corner);
            ASSERT_NE(hit.graphic, nullptr);
            EXPECT_TRUE(&hit.graphic->game_object() == &panel ||
                        hit.graphic->game_object().is_descendant_of(panel))
                << "taken by " << hit.graphic->game_object().path();
            EXPECT_EQ(hit.button, nullptr);
        }
        panel.set_active(false);
    }
};

TEST_F(MenuLayout, MainMenu) {
    t.load("MainMenu");
    const auto shown = buttons_under(at("Canvas"));
    EXPECT_EQ(shown.size(), 8u);  // play, one sound button, four links, intro, reward wheel
    expect_covers("PrivacyPolicy", shown);
    expect_laid_out(shown);
    tap("SOUNDON");
    expect_laid_out(buttons_under(at("Canvas")));
    expect_covers("exitPanal", shown);
}

TEST_F(MenuLayout, VehicleSelection) {
    t.load("GunSelection");
    const auto shop = buttons_under(at("Shop"));
    expect_covers("EntryLoading/PanelDealy", shop);  // while the garage loads
    t.run(2.1);
    EXPECT_EQ(buttons_under(at("Shop")).size(), 10u);
    expect_laid_out(buttons_under(at("Shop")));
    tap("NextVehicle");
    t.frames(2);
    expect_laid_out(buttons_under(at("Shop")));  // the buy button in the play button's place
    for (const char* panel :
         {"GunPenal", "rankpanel", "insuficientCash", "LoadingPanel", "ShowroomLoading/load"})
        expect_covers(panel, shop);
}

TEST_F(MenuLayout, Showroom) {
    t.load("Showroom");
    const auto start = buttons_under(at("Canvas"));
    expect_laid_out(start);
    tap("RightClickMethod");
    const auto middle = buttons_under(at("Canvas"));
    EXPECT_EQ(middle.size(), 5u);  // both arrows, buy, back, main menu
    expect_laid_out(middle);
    for (const char* panel : {"InsufficientCashDialogue", "loading"}) expect_covers(panel, middle);
}

TEST_F(MenuLayout, LevelSelection) {
    t->prefs().set_int("levels", 9);
    t->prefs().set_int("levels2", 9);
    t.load("LEVEL");
    const auto modes = buttons_under(at("Canvas2"));
    EXPECT_EQ(modes.size(), 7u);  // three modes, back, rate, more games, quit
    expect_laid_out(modes);
    for (const char* panel : {"msg1", "msg2", "exitPanal", "loading"}) expect_covers(panel, modes);

    for (int m = 1; m <= 3; ++m) {
        SCOPED_TRACE(m);
        t.load("LEVEL");
        tap("Mission(" + std::to_string(m) + ")");
        t.run(0.6);
        const auto levels = buttons_under(at("Canvas1"));
        EXPECT_EQ(levels.size(), 13u);  // ten levels, start, back, modes
        expect_laid_out(levels);
        for (const char* panel : {"exitPanal", "loading"}) expect_covers(panel, levels);
    }
}

}  // namespace
}  // namespace rr
