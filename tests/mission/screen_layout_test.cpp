// The mission's screen as the player touches it: every shown button and control of the
// HUD on the screen, apart from the others and reachable; every panel over the HUD with
// its own buttons reachable on it, and none of them under the banner.

#include "support/screen_layout.hpp"
#include "mission_fixture.hpp"
#include "engine/ui/ui_touch.hpp"

#include <string>
#include <vector>

namespace rr {
namespace {

using platform::GameObject;
using testing::Mission;

using rr::testing::kBannerStrip;
using rr::testing::overlap;
using rr::testing::touchables;

// Every mission screen is laid out clear of the banner's strip, where the banner can be up.
void expect_laid_out(const std::vector<const GameObject*>& shown) {
    rr::testing::expect_laid_out(shown, kBannerStrip);
}

// A rescue level without a tutorial, handed to the player.
Mission playing() {
    Mission m(1, 2);
    m.open_level();
    m.run(8.0);
    m.close_dialogue();
    m.frame();
    return m;
}

TEST(ScreenLayout, EveryShownHudButtonAndControlIsOnScreenApartAndReachable) {
    Mission m = playing();
    MyGameManager& s = m.setup();
    const GameObject& hud = m.obj("UI");
    std::vector<const GameObject*> shown = touchables(hud);
    EXPECT_EQ(shown.size(), 9u);  // pause, reset, stick, jump, sprint, take-off, 2 cameras, lift
    expect_laid_out(shown);

    // Flying: the landing button takes the take-off button's place.
    ASSERT_TRUE(m.tap("flyButton"));
    m.frame();
    ASSERT_TRUE(s.flyButton1->active_in_hierarchy());
    expect_laid_out(touchables(hud));

    // Driving: the car's stick comes in place of the robot's controls.
    s.robot[2]->set_active(false);
    s.carObjects[2]->set_active(true);
    shown = touchables(hud);
    EXPECT_EQ(shown.size(), 3u);  // pause, reset, the car's stick
    expect_laid_out(shown);
}

TEST(ScreenLayout, EveryPanelCoversTheHudAndKeepsItsOwnButtonsReachable) {
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving ? "driving" : "on foot");
        Mission m = playing();
        MyGameManager& s = m.setup();
        s.robot[2]->set_active(!driving);
        s.carObjects[2]->set_active(driving);
        const std::vector<const GameObject*> hud = touchables(m.obj("UI"));
        ASSERT_FALSE(hud.empty());
        for (const char* name : {"pausePanal", "GameWin", "GameFail", "ExitPanal", "GameFinish",
                                 "chatting", "tutorials[0]", "tutorials[9]", "fadePnnel"}) {
            SCOPED_TRACE(name);
            GameObject& panel = m.obj(name);
            panel.set_active(true);
            panel.parent()->set_active(true);  // the dialogue sits on the objective panel
            for (const GameObject* o : hud) {
                SCOPED_TRACE(o->path());
                EXPECT_FALSE(platform::uncovered(*o));
                const platform::TouchHit hit = platform::hit_at_centre(*o);
                ASSERT_NE(hit.graphic, nullptr);
                EXPECT_TRUE(hit.graphic->game_object().path().starts_with(panel.path()))
                    << "taken by " << hit.graphic->game_object().path();
            }
            expect_laid_out(touchables(panel));
            // Anywhere off its buttons, the panel swallows the tap.
            for (glm::vec2 corner : {glm::vec2{5, 5}, glm::vec2{1275, 715}}) {
                const platform::TouchHit hit = platform::hit_test(m.engine(), corner);
                EXPECT_EQ(hit.graphic ? &hit.graphic->game_object() : nullptr, &panel);
                EXPECT_EQ(hit.button, nullptr);
            }
            panel.set_active(false);
        }
        for (const GameObject* o : hud) EXPECT_TRUE(platform::uncovered(*o)) << o->path();
    }
}

TEST(ScreenLayout, TheRaceCountAndTheObjectiveTakeNoTaps) {
    Mission m(2, 3);
    m.open_level();
    m.run(8.0);
    m.close_dialogue();
    m.run(1.0);  // "2"
    const platform::Text& count = *m.outcome().NoGo;
    ASSERT_TRUE(count.enabled());
    EXPECT_FALSE(count.raycast_target);
    m.run(3.5);  // "Go": the HUD is up under the objective
    ASSERT_TRUE(m.obj("objectivePanel").active_in_hierarchy());
    expect_laid_out(touchables(m.obj("UI")));
}

}  // namespace
}  // namespace rr
