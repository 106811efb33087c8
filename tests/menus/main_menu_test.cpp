// The main menu on its real builder: the sound state from the store, every button, and
// the names it ignores.

#include "remote/custom_analytics.hpp"
#include "scenes/main_menu_scene.hpp"
#include "screens_fixture.hpp"

namespace rr {
namespace {

using MainMenu = testing::MenuScreens;

TEST_F(MainMenu, OpensWithTheStoredSoundState) {
    struct Case {
        const char* label;
        std::optional<int> stored;
        float volume;
        bool on_shown;
    };
    // The cases share one engine and one store, and no case removes the key, so the fresh store
    // has to come first: once a later case has written "sound", the missing key can't be seen
    // again.
    const Case cases[] = {
        {"fresh store", std::nullopt, 1.0f, true},
        {"sound on", 0, 1.0f, true},
        {"sound off", 1, 0.0f, false},
        {"any other value counts as off", 5, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.stored) t->prefs().set_int("sound", *c.stored);
        // Half volume is neither expected result, so a menu that opened without applying the
        // stored state would fail in every case.
        t->master_volume = 0.5f;
        t.load("MainMenu");
        EXPECT_EQ(t->master_volume, c.volume);
        EXPECT_EQ(shown("SOUNDON"), c.on_shown);
        EXPECT_EQ(shown("SOUNDOFF"), !c.on_shown);
        EXPECT_TRUE(t->app().never_sleep());
    }
}

TEST_F(MainMenu, SoundButtonsSwitchStoreAndApplyTheSound) {
    t.load("MENU");  // the same scene by its other name
    EXPECT_EQ(scene(), "MainMenu");
    tap("SOUNDON");
    // The stored number runs opposite to the volume: 1 goes with silence and 0 with full volume.
    // The fallback of -1 is neither, so a key that was never written can't pass for a stored
    // state.
    EXPECT_EQ(t->prefs().get_int("sound", -1), 1);
    EXPECT_EQ(t->master_volume, 0.0f);
    EXPECT_FALSE(shown("SOUNDON"));
    EXPECT_TRUE(shown("SOUNDOFF"));
    tap("SOUNDOFF");
    EXPECT_EQ(t->prefs().get_int("sound", -1), 0);
    EXPECT_EQ(t->master_volume, 1.0f);
    EXPECT_TRUE(shown("SOUNDON"));
    EXPECT_FALSE(shown("SOUNDOFF"));
    // The next visit opens as the store left it.
    tap("SOUNDON");
    t.load("MainMenu");
    EXPECT_EQ(t->master_volume, 0.0f);
    EXPECT_TRUE(shown("SOUNDOFF"));
}

TEST_F(MainMenu, PlayGoesToTheVehicleSelectionWhateverTheSwitchAndShowsNoAd) {
    struct Case {
        const char* label;
        std::optional<std::string> value;  // the remote value, or none fetched
        bool lines;                        // the two switch lines are written
        bool complaint;                    // the value is logged as no switch
    };
    // All four values lead to the same scene; they differ only in the log. "true" writes the two
    // number lines, "false" writes neither, and "sometimes" is logged as an error and still goes
    // on to GunSelection.
    const Case cases[] = {
        {"registered default", std::nullopt, false, false},
        {"switched on", "true", true, false},
        {"switched off", "false", false, false},
        {"no switch", "sometimes", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Values set by the previous case would otherwise stay, and the registered default is met
        // only when no value was fetched.
        remote->values.clear();
        if (c.value) remote->values["KRT517_play_interstitial"] = *c.value;
        // With an interstitial ready, the absence of one after the tap comes from the path taken
        // and not from having nothing to show.
        mediation->interstitial_ready = true;
        t.load("MainMenu");
        t.log().mark();
        // Counted after the load, so that calls made while the menu opens aren't put down to the
        // Play button.
        const std::size_t sdk_calls = mediation->calls.size();
        tap("Play");
        const std::size_t from = t.log().mark_index();
        EXPECT_TRUE(t.log().contains("remote KRT517_play_interstitial", from));
        EXPECT_EQ(t.log().contains("9999999999999", from), c.lines);
        EXPECT_EQ(t.log().contains("8888888888888", from), c.lines);
        if (c.lines) {
            EXPECT_LT(line_of("9999999999999"), line_of("8888888888888"));
        }
        EXPECT_EQ(t.log().contains_error("is no switch", from), c.complaint);
        // No advertisement on this path, ready as one is.
        t.frame();
        EXPECT_EQ(mediation->calls.size(), sdk_calls);
        EXPECT_FALSE(t.log().contains("ShowInterstitial", from));
        EXPECT_EQ(scene(), "GunSelection");
        // The order check above searches by text alone, with no starting index, so each case
        // begins with an empty log.
        t.log().clear();
    }
}

TEST_F(MainMenu, LinkAndQuitButtonsSendTheirAnalyticsInTheirOrder) {
    struct Case {
        const char* tap;
        const char* event;   // the second analytics line
        const char* effect;  // a log line the button's effect writes, or null
        bool analytics_first;
    };
    const Case cases[] = {
        {"PRIVACY", "Analytics: level_startedPrivacy _MainMenu",
         "open link: https://robotrescue.example/privacy-policy", true},
        {"RATE", "Analytics: level_startedRate _MainMenu", "open link: https://store.example/rate",
         true},
        {"MORE", "Analytics: level_startedMore _MainMenu", "open link: https://store.example/more",
         true},
        {"EXIT", "Analytics: level_startedExit _MainMenu", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        t.load("MainMenu");
        t.log().clear();
        tap(c.tap);
        // This has to stop the test when the line is missing: a negative position would count as
        // earlier than the effect and let the order check pass.
        ASSERT_GE(line_of(c.event), 0);
        EXPECT_GE(line_of("Analytics: logLevelStarted:"), 0);
        // EXIT has no effect line to compare with. Its effect is the panel, looked at after the
        // loop, which works because EXIT is the last case and no load follows it.
        if (c.effect) {
            ASSERT_GE(line_of(c.effect), 0);
            EXPECT_EQ(line_of(c.event) < line_of(c.effect), c.analytics_first);
        }
    }
    EXPECT_TRUE(shown("exitPanal"));
    t.log().clear();
    tap("exitPanal/NO");
    EXPECT_FALSE(shown("exitPanal"));
    EXPECT_TRUE(t.logged("Analytics: level_startedExit_No_MainMenu"));
    EXPECT_FALSE(t->app().quit_requested());
}

// Sees, for every analytics line, whether the quit had been asked for already.
class QuitWatcher : public platform::LogSink {
  public:
    explicit QuitWatcher(platform::Engine& e) : e_(e) {}
    // Runs as each line is written, so it reads the quit state at the moment of the event; looking
    // after the tap would only show that both had happened.
    void write(const platform::LogLine& line) override {
        if (line.text.find("Analytics: level_startedExit_Yes_MainMenu") != std::string::npos)
            quit_before_event = e_.app().quit_requested();
    }
    // Empty until the event is seen, which keeps "no event" apart from "event before the quit".
    std::optional<bool> quit_before_event;

  private:
    platform::Engine& e_;
};

TEST_F(MainMenu, YesQuitsAndThenSendsItsAnalytics) {
    QuitWatcher watcher(t.engine());
    t->log().add_sink(&watcher);
    t.load("MainMenu");
    tap("EXIT");
    tap("exitPanal/YES");
    // The log was given the address of a local, so it's taken out before the assertions: a failing
    // ASSERT returns at once and would destroy the watcher while still registered.
    t->log().remove_sink(&watcher);
    EXPECT_TRUE(t->app().quit_requested());
    ASSERT_TRUE(watcher.quit_before_event) << "no Exit_Yes event";
    EXPECT_TRUE(*watcher.quit_before_event);
}

TEST_F(MainMenu, NamesOutsideTheTableDoNothing) {
    t.load("MainMenu");
    auto& menu = at("MENU_MANAGER");
    // Near misses of real names: wrong case, a trailing space, the empty name and a bare prefix of
    // SOUNDON. Matching has to be exact for all of them to be ignored.
    for (const char* name : {"play", "PLAY", "Play ", "exit", "", "SOUND"}) {
        SCOPED_TRACE(name);
        t.log().clear();
        EXPECT_EQ(menu.send_message("OnButtunClick", std::string(name)), 1);
        t.frame();
        EXPECT_EQ(scene(), "MainMenu");
        // The message after << is built only on failure, when there is at least one line, so
        // front() is never called on an empty log.
        EXPECT_TRUE(t.log().lines().empty()) << t.log().lines().front().text;
        EXPECT_FALSE(shown("exitPanal"));
        // Getting the fallback back means the key is still absent, so neither opening the menu nor
        // the ignored name stored a sound state.
        EXPECT_EQ(t->prefs().get_int("sound", -1), -1);
    }
}

TEST_F(MainMenu, PrivacyAlsoShowsTheShippedTextUntilClosed) {
    t.load("MainMenu");
    tap("PRIVACY");
    EXPECT_TRUE(shown("PrivacyPolicy"));
    // Play isn't hidden by the text, it's covered: the check is whether a tap could still reach
    // it, and closing the text must give it back.
    EXPECT_FALSE(platform::uncovered(at("Play")));
    EXPECT_TRUE(t.logged("HideBanner"));  // no banner over the text
    tap("PrivacyPolicy/Close");
    EXPECT_FALSE(shown("PrivacyPolicy"));
    EXPECT_TRUE(platform::uncovered(at("Play")));
}

TEST_F(MainMenu, BringsTheBannerAndAnInterstitialOnEveryReturnAfterTheFirst) {
    start_game();
    t.load("MainMenu");
    EXPECT_FALSE(shown("blackScreen"));
    EXPECT_TRUE(t.logged_error("Show Banner Ad"));
    EXPECT_EQ(mediation->count("show_interstitial interstitial"), 0u);
    mediation->interstitial_ready = true;
    t.load("GunSelection");
    mediation->interstitial_ready = true;
    t.load("MainMenu");
    // The count covers the whole test: 0 after the first visit and 1 now, so the trip through
    // GunSelection and the return together showed exactly one.
    EXPECT_EQ(mediation->count("show_interstitial interstitial"), 1u);
}

TEST_F(MainMenu, TheRewardWheelButtonOpensTheWheelAndTheIntroButtonGoesBackToTheSplash) {
    t.load("MainMenu");
    EXPECT_TRUE(shown("RewardWheel"));
    tap("RewardWheel");
    t.frame();  // the wheel's switcher wakes and asks for build index 2
    t.frame();
    EXPECT_EQ(t->active_scene()->build_index(), 2);
    EXPECT_EQ(t->active_scene()->name(), "RewardWheel");
    t.load("MainMenu");
    tap("MiniGameIndex/LoadScene");
    t.frame();
    EXPECT_EQ(t->active_scene()->build_index(), 0);
}

}  // namespace
}  // namespace rr
