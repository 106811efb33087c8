// The level selection on its real builder: the mode thresholds, the level locks per mode,
// the chosen level, the eight-second start and the ways out.

#include "menus/level_selection.hpp"
#include "screens_fixture.hpp"

#include <limits>

namespace rr {
namespace {

using menus::LEVEL_SELECTION;

// The locks change on a timer, so the tests wait this long, mostly with a small margin, before
// they count open levels.
constexpr double kRefresh = LEVEL_SELECTION::kRefreshSeconds;

class LevelSelection : public testing::MenuScreens {
  protected:
    LEVEL_SELECTION& screen() { return *at("LEVEL_SELECTION").get_component<LEVEL_SELECTION>(); }
    // How many level buttons of `field` are open, checking each lock icon agrees and
    // that the open ones come first.
    int open_levels(const std::string& field, const std::string& icons) {
        int open = 0;
        for (int i = 0; i < LEVEL_SELECTION::kLevelsPerMode; ++i) {
            // The index appears twice in the path of an icon: level 3 of the first mode is
            // levels[3]/images[3].
            const std::string name = field + "[" + std::to_string(i) + "]";
            const bool interactable = button(name).interactable;
            // Reads the icon's own flag, so the count also works while a canvas around it is
            // hidden.
            EXPECT_EQ(at(name + "/" + icons + "[" + std::to_string(i) + "]").active_self(),
                      !interactable)
                << name;
            if (interactable) {
                // The count so far must equal the index. With levels 0 and 1 open, 2 locked and 3
                // open, the count is 2 at index 3 and the check fails.
                EXPECT_EQ(open, i) << name << " is open after a locked level";
                ++open;
            }
        }
        return open;
    }
};

TEST_F(LevelSelection, AFreshInstallationOpensOnlyTheFirstModeAndItsFirstLevel) {
    t.load("LEVEL");
    EXPECT_TRUE(shown("Canvas2"));
    EXPECT_FALSE(shown("Canvas1"));
    EXPECT_TRUE(t->app().never_sleep());
    EXPECT_EQ(open_levels("levels", "images"), 0);  // the scene starts every level locked

    tap("Mission(2)");
    EXPECT_TRUE(shown("msg1"));
    EXPECT_FALSE(shown("Canvas1"));
    EXPECT_EQ(t->prefs().get_int("Mode"), 2);  // stored although the mode is locked
    // The message has to be closed before another mode can be tapped, because it lies over the
    // buttons.
    tap("msg1/Close");
    tap("Mission(3)");
    EXPECT_TRUE(shown("msg2"));
    EXPECT_FALSE(shown("Canvas1"));
    EXPECT_EQ(t->prefs().get_int("Mode"), 3);
    // The message covers the mode buttons until it is closed.
    EXPECT_FALSE(platform::uncovered(at("Mission(1)")));
    tap("msg2/Close");

    tap("Mission(1)");
    EXPECT_TRUE(shown("Canvas1"));
    EXPECT_FALSE(shown("Canvas2"));
    EXPECT_EQ(t->prefs().get_int("Mode"), 1);
    // Choosing a mode does not unlock its levels at once; the next refresh does. With a progress
    // of 0 that opens one level.
    t.run(kRefresh + 0.05);
    EXPECT_EQ(open_levels("levels", "images"), 1);
}

TEST_F(LevelSelection, ModesOpenAtTheirThresholds) {
    struct Case {
        int levels, levels2, mode;
        bool opens;
        const char* message;  // shown when locked
    };
    // Mode 2 needs levels at 2 or more, whatever levels2 says: 1 with 9 stays locked, 2 with 0
    // opens. Mode 3 looks at levels2 alone and opens at 5, even with levels at 0. Mode 4 opens
    // nothing and has no message, yet it is still stored.
    const Case cases[] = {
        {0, 0, 1, true, nullptr},   {1, 9, 2, false, "msg1"}, {2, 0, 2, true, nullptr},
        {9, 4, 3, false, "msg2"},   {0, 5, 3, true, nullptr}, {9, 9, 4, false, nullptr},
        {-3, -3, 2, false, "msg1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "levels " << c.levels << ", levels2 " << c.levels2 << ", mode " << c.mode);
        t->prefs().set_int("levels", c.levels);
        t->prefs().set_int("levels2", c.levels2);
        // Loading anew for each case brings back the mode canvas and clears a message left by the
        // case before.
        t.load("LEVEL");
        screen().Mission(c.mode);
        EXPECT_EQ(shown("Canvas1"), c.opens);
        EXPECT_EQ(shown("Canvas2"), !c.opens);
        EXPECT_EQ(shown("msg1"), c.message && std::string(c.message) == "msg1");
        EXPECT_EQ(shown("msg2"), c.message && std::string(c.message) == "msg2");
        EXPECT_EQ(t->prefs().get_int("Mode"), c.mode);
    }
}

TEST_F(LevelSelection, EachModeOpensTheLevelsUpToItsProgressAndNeverMore) {
    const std::pair<std::string, std::string> sets[] = {
        {"levels", "images"}, {"levels2", "images2"}, {"levels3", "images3"}};
    // A progress of n opens n + 1 levels, up to the ten there are: 4 opens 5, and both 9 and 10
    // open 10. The largest int would overflow if one were added before the limit is applied. A
    // progress of -1 opens none.
    const std::pair<int, int> progress[] = {
        {0, 1}, {1, 2}, {4, 5}, {9, 10}, {10, 10}, {std::numeric_limits<int>::max(), 10}, {-1, 0},
    };
    for (int mode = 1; mode <= 3; ++mode) {
        const auto& [field, icons] = sets[mode - 1];
        for (auto [stored, open] : progress) {
            SCOPED_TRACE(::testing::Message() << field << " = " << stored);
            t->prefs().set_int(field, stored);
            // The mode is stored before the load, so the refresh picks it up without a press on a
            // mode button.
            t->prefs().set_int("Mode", mode);
            t.load("LEVEL");
            EXPECT_EQ(open_levels(field, icons), 0);
            t.run(kRefresh + 0.05);
            EXPECT_EQ(open_levels(field, icons), open);
            // The other modes' levels stay as the scene built them.
            for (int other = 1; other <= 3; ++other) {
                // The chosen mode was counted above; the others must still be fully locked, which
                // shows that a refresh touches one set only.
                if (other == mode) continue;
                EXPECT_EQ(open_levels(sets[other - 1].first, sets[other - 1].second), 0);
            }
        }
    }
}

TEST_F(LevelSelection, AModeChoiceAppliesItsLocksWithinHalfASecond) {
    // The three modes get different progress, so reading the wrong key would show: levels would
    // open 7, levels2 would open 6, and levels3 opens the expected 3.
    t->prefs().set_int("levels", 6);
    t->prefs().set_int("levels3", 2);
    t->prefs().set_int("levels2", 5);
    t.load("LEVEL");
    tap("Mission(3)");
    t.run(kRefresh + 0.05);
    EXPECT_EQ(open_levels("levels3", "images3"), 3);
    EXPECT_EQ(open_levels("levels", "images"), 0);
    // The refresh keeps running: progress made elsewhere shows up.
    t->prefs().set_int("levels3", 4);
    t.run(kRefresh);
    EXPECT_EQ(open_levels("levels3", "images3"), 5);
}

TEST_F(LevelSelection, ALevelButtonStoresTheLevelAndReportsIt) {
    // A progress of 9 opens all ten levels, so the button tapped below is usable once the refresh
    // has run.
    t->prefs().set_int("levels", 9);
    t.load("LEVEL");
    tap("Mission(1)");
    t.run(kRefresh + 0.05);
    t.log().clear();
    tap("levels[3]");
    // The stored level is the zero-based index of the button, so levels[3] stores 3, and the
    // analytics lines carry the same number.
    EXPECT_EQ(t->prefs().get_int("Clevels"), 3);
    EXPECT_TRUE(t.logged("Analytics: level_startedLevel_no_3"));
    EXPECT_TRUE(t.logged("Analytics: logLevelStarted:Level_no:3"));
}

TEST_F(LevelSelection, StartFillsTheBarEveryHalfSecondAndLoadsTheMissionAtEightSeconds) {
    t.load("LEVEL");
    tap("Mission(1)");
    auto& bar = *at("loading/load").get_component<platform::Slider>();
    ASSERT_EQ(bar.value(), 0.0f);
    tap("StartGamePlay");
    EXPECT_TRUE(shown("loading"));
    // The bar gains 1 every half second: ten steps are done at 5.0 s and the eleventh comes at 5.5
    // s, so 5.4 s still reads 10.
    t.run(5.4);
    EXPECT_EQ(bar.value(), 10.0f);
    t.run(0.1);
    EXPECT_EQ(bar.value(), 11.0f);
    t.run(2.0);
    EXPECT_EQ(bar.value(), 11.0f);  // the top of its range, and no further
    // Brings the total to one frame short of 8 s, the last moment at which the level selection
    // must still be there.
    t.run(0.5 - 1.0 / 60);
    EXPECT_EQ(scene(), "LEVEL");
    t.frames(2);  // the load is asked for at 8 s and made at the start of the next frame
    EXPECT_EQ(scene(), "GamePlay");
}

// Start begins only a level the selection shows open: the stored mode open, and the
// stored level within its progress, whatever an earlier visit left in "Clevels".
TEST_F(LevelSelection, StartBeginsOnlyALevelTheSelectionShowsOpen) {
    struct Case {
        int levels, levels2, mode, clevels;
        bool starts;
    };
    // Progress includes its own index: with levels2 at 3, level 3 starts and 4 does not. Mode 3
    // stays shut with levels2 at 4. Level -1 lies below the range, and 10 lies above it because
    // the indices end at 9.
    const Case cases[] = {
        {2, 0, 2, 2, false},  // level 3 of mode 2, left from mode 1
        {2, 0, 1, 2, true},  {2, 0, 2, 0, true},   {1, 0, 2, 0, false},  // mode 2 still locked
        {9, 3, 2, 3, true},  {9, 3, 2, 4, false},  {9, 9, 3, 0, true},
        {9, 4, 3, 0, false}, {0, 0, 1, -1, false}, {9, 0, 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "levels " << c.levels << " levels2 " << c.levels2
                                          << " mode " << c.mode << " Clevels " << c.clevels);
        t->prefs().set_int("levels", c.levels);
        t->prefs().set_int("levels2", c.levels2);
        t->prefs().set_int("Clevels", c.clevels);
        t.load("LEVEL");
        screen().Mission(c.mode);
        t.run(kRefresh + 0.1);
        // Called directly, so that the refusal comes from the method itself and not from a button
        // hidden behind a locked mode.
        screen().StartGamePlay();
        EXPECT_EQ(shown("loading"), c.starts);
        // Runs past the eight seconds in refused cases as well, so a load that was started without
        // the panel would still be caught.
        t.run(8.1);
        EXPECT_EQ(scene(), c.starts ? "GamePlay" : "LEVEL");
    }
}

TEST_F(LevelSelection, AnInterstitialOnOpeningTheBigBannerDuringTheLoadAndTheStoreLinks) {
    start_game();
    mediation->interstitial_ready = true;
    // The game may have shown interstitials before this scene, so just the increase by one is
    // checked.
    const std::size_t shown_before = mediation->count("show_interstitial interstitial");
    t.load("LEVEL");
    EXPECT_EQ(mediation->count("show_interstitial interstitial"), shown_before + 1);

    tap("RateUs");
    tap("MoreApps");
    EXPECT_EQ(t->app().opened_urls(), (std::vector<std::string>{"https://store.example/rate",
                                                                "https://store.example/more"}));

    tap("Mission(1)");
    tap("StartGamePlay");
    t.log().mark();
    // With an eight-second start the banner is due at 5.6 s. This run ends at 5.5 s and the next
    // at 5.7 s, so the banner must appear between them.
    t.run(0.7 * LEVEL_SELECTION::kStartSeconds - 0.1);
    EXPECT_FALSE(t.log().contains("ShowBigBannerTopLeft", t.log().mark_index()));
    t.run(0.2);
    EXPECT_TRUE(t.log().contains("ShowBigBannerTopLeft", t.log().mark_index()));
}

TEST_F(LevelSelection, BackQuitAndTheModesButton) {
    t.load("LEVEL");
    tap("Quit");
    EXPECT_TRUE(shown("exitPanal"));
    // The exit panel has to cover the mode buttons, or a tap could start a mode behind the
    // question.
    EXPECT_FALSE(platform::uncovered(at("Mission(1)")));
    tap("exitPanal/no");
    EXPECT_FALSE(shown("exitPanal"));
    EXPECT_FALSE(t->app().quit_requested());

    tap("Mission(1)");
    tap("Canvas1/Modes");
    EXPECT_TRUE(shown("Canvas2"));
    EXPECT_FALSE(shown("Canvas1"));
    tap("Quit");
    tap("exitPanal/yes");
    // Quitting is recorded as a request, so the test can go on and load the scene again for the
    // last way out.
    EXPECT_TRUE(t->app().quit_requested());

    t.load("LEVEL");
    t.log().clear();
    tap("Canvas2/back_fn");
    // The analytics line is written during the tap, while the scene changes on the following
    // frame.
    EXPECT_TRUE(t.logged("Analytics: level_startedBack_PlayerSelection"));
    t.frame();
    EXPECT_EQ(scene(), "GunSelection");
}

}  // namespace
}  // namespace rr
