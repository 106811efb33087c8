// The vehicle selection on its real builder: first visit, buying, both ends of the list,
// starting a mission, the loading panel, the rewarded video and the panels.

#include "menus/loading_screens.hpp"
#include "scenes/gun_selection_scene.hpp"
#include "scenes/robot_looks.hpp"
#include "screens_fixture.hpp"

namespace rr {
namespace {

using menus::GunSelection;

constexpr int kModels = scenes::kSelectableLooks;
constexpr double kFrame = 1.0 / 60.0;

// Opening, selecting and reading back go through these helpers, so a test can compare what is on
// screen with the stored preferences and the static index.
class VehicleSelection : public testing::MenuScreens {
  protected:
    // Opens the screen and lets the entry overlay fill.
    void open() {
        // The models stay hidden until the entry overlay has filled, so the run goes 0.1 s past
        // that moment. A test that reads a model sooner would find none.
        t.load("GunSelection");
        t.run(scenes::kGunSelectionEntrySeconds + 0.1);
    }
    // Looks the component up on each call, because a reference kept from before a scene load would
    // belong to the old scene.
    GunSelection& screen() { return *at("GunSelection").get_component<GunSelection>(); }
    // Which of the three purchase controls show.
    void expect_locked(bool locked) {
        // Lock and Buy show together and Play is their exact opposite, so one flag settles all
        // three and a state with both Buy and Play fails.
        EXPECT_EQ(shown("Shop/Lock"), locked);
        EXPECT_EQ(shown("Shop/BuyBtnClick"), locked);
        EXPECT_EQ(shown("Shop/Play"), !locked);
    }
    int shown_model() {
        int found = -1;
        // Scans the whole list rather than stopping at the first hit, so that a second visible
        // model is noticed. With models 2 and 5 shown, the check fails at 5 because found is
        // already 2. With none shown the result is -1, which matches no index.
        for (int i = 0; i < kModels; ++i)
            if (shown("Car/GunList[" + std::to_string(i) + "]")) {
                EXPECT_EQ(found, -1) << "two models shown";
                found = i;
            }
        return found;
    }
    // Goes through the rank panel, where the direct selection buttons are, and closes it again so
    // that the Shop controls are back for the caller.
    void select(int k) {
        tap("rank");
        tap("rankpanel/SelectGun(" + std::to_string(k) + ")");
        tap("rankpanel/resume");
        t.frames(2);  // a physics step refreshes the lock display
    }
};

TEST_F(VehicleSelection, FirstVisitOwnsOnlyTheFirstModelAndShowsTheModelsOnceTheOverlayFills) {
    t.load("GunSelection");
    const double opened = t->time();
    // Ownership keys count from one: model 0 is owned under Gun1, model 2 under Gun3.
    EXPECT_EQ(t->prefs().get_int("Gun1"), 1);
    EXPECT_FALSE(shown("Car"));
    EXPECT_EQ(text("Shop/totalEarningTxt").text, "$ 0");
    auto when = run_until([&] { return shown("Car"); }, 3.0);
    ASSERT_TRUE(when);
    // The wait can only end on a frame, so the moment is allowed to be two frames off, about 0.033
    // s.
    EXPECT_NEAR(*when - opened, scenes::kGunSelectionEntrySeconds, 2 * kFrame);
    EXPECT_FALSE(shown("EntryLoading/PanelDealy"));
    EXPECT_EQ(t->time_scale(), 1.0);  // the entry overlay leaves the game running

    EXPECT_EQ(shown_model(), 0);
    expect_locked(false);
    EXPECT_EQ(text("Shop/GunNameText").text, "Steel");
    EXPECT_EQ(text("Shop/GunPrice").text, "$0");
    // Model 0 was checked above, so the walk starts at 1. Nothing is bought on the way, which is
    // why each of these models must show as locked.
    for (int k = 1; k < kModels; ++k) {
        SCOPED_TRACE(k);
        tap("NextVehicle");
        // The name and model could be read at once, but the lock display is refreshed by a physics
        // step, so a frame has to pass first.
        t.frame();
        EXPECT_EQ(shown_model(), k);
        EXPECT_TRUE(shown("Shop/Specifications[" + std::to_string(k) + "]"));
        expect_locked(true);
        const auto& look = scenes::kRobotLookCatalogue[static_cast<std::size_t>(k)];
        EXPECT_EQ(text("Shop/GunPrice").text, "$" + std::to_string(look.price));
        EXPECT_EQ(text("Shop/GunNameText").text, look.name);
        EXPECT_EQ(at("GunSelection").get_component<platform::AudioSource>()->clip, look.sound);
        // Bike holds the zero-based index of the model on show and follows each arrow press, even
        // onto a model that is not owned.
        EXPECT_EQ(t->prefs().get_int("Bike"), k);
        EXPECT_TRUE(t.logged("Current active obj" + std::to_string(k)));
    }
}

TEST_F(VehicleSelection, BuyingWithExactlyThePriceUnlocksAndOneCoinShortChangesNothing) {
    const int price = scenes::kRobotLookCatalogue[2].price;
    open();
    select(2);
    // One coin below the price is the nearest balance that must still be refused. It also has to
    // stay untouched, so the refusal is checked on the coins, the ownership key and the lock
    // display.
    t->prefs().set_int("Coins", price - 1);
    tap("Shop/BuyBtnClick");
    t.frame();
    EXPECT_EQ(t->prefs().get_int("Coins"), price - 1);
    EXPECT_EQ(t->prefs().get_int("Gun3"), 0);
    expect_locked(true);
    EXPECT_TRUE(shown("insuficientCash"));
    tap("insuficientCash/Wait");
    EXPECT_FALSE(shown("insuficientCash"));

    t->prefs().set_int("Coins", price);
    tap("Shop/BuyBtnClick");
    // Paying with the exact price leaves 0, so a balance equal to the price counts as enough.
    EXPECT_EQ(t->prefs().get_int("Coins"), 0);
    EXPECT_EQ(t->prefs().get_int("Gun3"), 1);
    EXPECT_FALSE(shown("insuficientCash"));
    // A second press before the display has caught up charges nothing.
    t->prefs().set_int("Coins", price);
    tap("Shop/BuyBtnClick");
    // Gun3 is already 1, so the balance must stay at the price; a second charge would bring it
    // down to 0.
    EXPECT_EQ(t->prefs().get_int("Coins"), price);
    t.frame();  // the next physics step refreshes the display
    expect_locked(false);
    EXPECT_EQ(text("Shop/totalEarningTxt").text, "$ " + std::to_string(price));
}

TEST_F(VehicleSelection, TheArrowsStopAtBothEndsOfTheList) {
    open();
    EXPECT_FALSE(button("PreviousVehicle").interactable);
    // From model 0 it takes kModels - 1 steps to reach the end, so the last four calls have to be
    // refused. They go straight to the screen object, which tests its own limit and not just the
    // disabled button.
    for (int i = 0; i < kModels + 3; ++i) screen().NextVehicle();
    EXPECT_EQ(GunSelection::activeObjectIdx, kModels - 1);
    // The position is held twice, in the static index and in the object's own vehicleindex. Both
    // must stop at the same end.
    EXPECT_EQ(screen().vehicleindex, kModels - 1);
    EXPECT_EQ(shown_model(), kModels - 1);
    EXPECT_FALSE(button("NextVehicle").interactable);
    EXPECT_TRUE(button("PreviousVehicle").interactable);
    EXPECT_EQ(t->prefs().get_int("Bike"), kModels - 1);

    // The same overshoot downwards: kModels - 1 steps reach model 0 and four calls are left over,
    // none of which may take an index below zero.
    for (int i = 0; i < kModels + 3; ++i) screen().PreviousVehicle();
    EXPECT_EQ(GunSelection::activeObjectIdx, 0);
    EXPECT_EQ(screen().vehicleindex, 0);
    EXPECT_EQ(shown_model(), 0);
    EXPECT_FALSE(button("PreviousVehicle").interactable);
    EXPECT_TRUE(button("NextVehicle").interactable);
    EXPECT_EQ(t->prefs().get_int("Bike"), 0);
}

TEST_F(VehicleSelection, PlayOnModelTwoStoresGunFourAndBikeTwoAndStartsTheMission) {
    struct Case {
        const char* how;
        bool arrows;
    };
    for (const Case c : {Case{"arrows", true}, Case{"direct selection", false}}) {
        SCOPED_TRACE(c.how);
        // The static index outlives a scene load, and the first pass ends on model 2. Without this
        // reset the direct selection would start on the model it is meant to reach.
        GunSelection::activeObjectIdx = 0;
        // Gun3 makes model 2 an owned one; on a locked model Play does nothing.
        t->prefs().set_int("Gun3", 1);
        // Mode and Clevels get values here so that the end of the pass can show that Play left
        // them alone.
        t->prefs().set_int("Mode", 3);
        t->prefs().set_int("Clevels", 4);
        open();
        if (c.arrows) {
            tap("NextVehicle");
            tap("NextVehicle");
        } else {
            select(2);
        }
        EXPECT_EQ(t->prefs().get_int("Bike"), 2);
        // Gives the lock display a step to catch up after the arrows, so that Play is on show
        // before it is tapped.
        t.frame();
        tap("Shop/Play");
        EXPECT_TRUE(shown("LoadingPanel"));
        // The same model goes by three numbers: Bike stores 2, its ownership key is Gun3, and the
        // stored Gun is 4. Mixing them up would start the mission with another choice.
        EXPECT_EQ(t->prefs().get_int("Gun"), 4);
        EXPECT_TRUE(t.logged("Gun selected :4"));
        // The scene changes on the frame after the press, which is why the loading panel could
        // still be seen above.
        t.frame();
        EXPECT_EQ(scene(), "GamePlay");
        EXPECT_EQ(GunSelection::activeObjectIdx, 2);
        EXPECT_EQ(t->prefs().get_int("Mode"), 3);
        EXPECT_EQ(t->prefs().get_int("Clevels"), 4);
    }
}

TEST_F(VehicleSelection, PlayOnALockedModelAndBadSelectionsAreIgnored) {
    open();
    select(4);
    t.frame();
    auto& s = screen();
    // Calls Play directly, since its button is hidden while the model is locked.
    s.Play();
    t.frame();
    EXPECT_EQ(scene(), "GunSelection");
    EXPECT_FALSE(shown("LoadingPanel"));
    // The default of -1 tells a key that was never written from one that was stored as 0.
    EXPECT_EQ(t->prefs().get_int("Gun", -1), -1);

    // The values just outside both ends and one far beyond. Each must log an error and leave the
    // index, the preference and the visible model at 4.
    for (int bad : {-1, kModels, 40}) {
        SCOPED_TRACE(bad);
        s.SelectGun(bad);
        EXPECT_EQ(GunSelection::activeObjectIdx, 4);
        EXPECT_EQ(t->prefs().get_int("Bike"), 4);
        EXPECT_EQ(shown_model(), 4);
        EXPECT_TRUE(t.logged_error("there is no model " + std::to_string(bad)));
    }
}

TEST_F(VehicleSelection, TheLoadingTextRoundsHalvesToEven) {
    // The first four fractions are exact in binary, so they give true halves: 12.5 goes to 12 and
    // 37.5 to 38, each to the even neighbour. Rounding halves up would give 13% for the first.
    // 0.126 is no tie and rounds up as usual.
    const std::pair<float, const char*> cases[] = {
        {0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"}, {0.875f, "88%"},
        {0.0f, "0%"},    {1.0f, "100%"},  {0.5f, "50%"},   {0.126f, "13%"},
    };
    for (auto [value, want] : cases) EXPECT_EQ(GunSelection::percent_text(value), want) << value;
}

TEST_F(VehicleSelection, TheLoadingPanelClimbsATenthPerSecond) {
    open();
    screen().Loading();
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_FALSE(shown("Shop"));
    t.run(2.5);
    // A tenth per second for 2.5 s makes 0.25. The tolerance is what the bar gains in two frames,
    // about 0.0033, too little to change the rounded 25%.
    EXPECT_NEAR(at("LoadingPanel/loadingslider").get_component<platform::Slider>()->value(), 0.25,
                2 * kFrame * 0.1);
    EXPECT_EQ(text("LoadingPanel/loadingtext").text, "25%");
    EXPECT_EQ(scene(), "GunSelection");  // the panel alone loads nothing
}

TEST_F(VehicleSelection, ARewardedVideoGrowsTheBalanceWithoutAPress) {
    t->prefs().set_int("Coins", 40);
    start_game();
    open();
    mediation->rewarded_video_available = true;
    tap("BuyGuns");
    EXPECT_TRUE(shown("GunPenal"));
    EXPECT_FALSE(shown("Shop"));
    tap("GunPenal/ShowRewardedVideo");
    EXPECT_EQ(mediation->count("show_rewarded_video rewardedvideo"), 1u);
    mediation->trigger(platform::ads::MediationEvent::RewardedVideoRewarded);
    // The reward adds 300 to the 40 coins as soon as the event arrives, while the text keeps the
    // old balance until the next frame.
    EXPECT_EQ(t->prefs().get_int("Coins"), 340);
    EXPECT_EQ(text("totalEarningTxt").text, "$ 40");
    t.frame();
    EXPECT_EQ(text("totalEarningTxt").text, "$ 340");
    tap("GunPenal/nobuy");
    EXPECT_TRUE(shown("Shop"));
    EXPECT_FALSE(shown("GunPenal"));
    EXPECT_TRUE(shown("Car"));
}

TEST_F(VehicleSelection, TheEntryOverlaySwitchesOnItsPanelsAdsPastSeventyPercent) {
    start_game();
    mediation->interstitial_ready = true;
    // Starting the game may have shown interstitials already, so the checks below compare against
    // this count instead of zero.
    const std::size_t before = mediation->count("show_interstitial interstitial");
    t.log().mark();
    t.load("GunSelection");
    // Stops 0.05 s short of the 70% mark; the next run of 0.1 s ends 0.05 s beyond it, so the
    // switch is pinned between the two.
    t.run(0.7 * scenes::kGunSelectionEntrySeconds - 0.05);
    EXPECT_EQ(mediation->count("show_interstitial interstitial"), before);
    EXPECT_FALSE(t.log().contains("ShowBigBannerTopLeft", t.log().mark_index()));
    t.run(0.1);
    // The panel's interstitial, then the selection's finds none ready and loads one.
    EXPECT_EQ(mediation->count("show_interstitial interstitial"), before + 1);
    const std::size_t from = t.log().mark_index();
    EXPECT_EQ(t.log().count("ShowInterstitial", from), 2u);
    EXPECT_TRUE(t.log().contains("ShowBigBannerTopLeft", from));
    EXPECT_TRUE(t.log().contains("ShowSmartBanner", from));
}

TEST_F(VehicleSelection, PanelsAndWaysOut) {
    t->build_settings().more_games_url = "https://store.example/dev";
    open();
    tap("rank");
    EXPECT_FALSE(shown("Shop"));
    EXPECT_TRUE(shown("rankpanel"));
    tap("rankpanel/resume");
    EXPECT_TRUE(shown("Shop"));
    EXPECT_FALSE(shown("rankpanel"));
    tap("moreapps");
    EXPECT_EQ(t->app().opened_urls(), std::vector<std::string>{"https://store.example/dev"});

    struct Way {
        const char* tap;
        const char* scene;
        bool loading_panel;
        const char* log;
    };
    const Way ways[] = {
        {"Shop/Back", "MainMenu", false, nullptr},
        {"Bact_To_MainMenu", "MainMenu", true, nullptr},
        {"gotomap", "LEVEL", true, "The cuurent player value:0"},
        {"Showroom", "Showroom", false, nullptr},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.tap);
        // Each way out leaves the scene, so it has to be opened afresh for the next one.
        open();
        tap(w.tap);
        // Read before any frame passes, because the scene change would take the panel away.
        EXPECT_EQ(shown("LoadingPanel"), w.loading_panel);
        if (w.log) {
            EXPECT_TRUE(t.logged(w.log));
        }
        t.frames(3);
        EXPECT_EQ(scene(), w.scene);
    }
}

// The arrows after every press, the direct selection and a return visit: each arrow is
// usable exactly when there is a model on its side of the one shown.
TEST_F(VehicleSelection, EachArrowIsUsableExactlyWhenThereIsAModelOnItsSide) {
    struct Step {
        const char* press;  // an arrow, "select K" or "revisit"
        int shown;
    };
    const int last = kModels - 1;
    // The first step presses nothing; it checks the state right after opening.
    std::vector<Step> steps{{"open", 0}};
    for (int i = 1; i <= last; ++i) steps.push_back({"NextVehicle", i});
    steps.push_back({"NextVehicle", last});
    steps.push_back({"PreviousVehicle", last - 1});
    steps.push_back({"select 0", 0});
    steps.push_back({"PreviousVehicle", 0});
    steps.push_back({"NextVehicle", 1});
    // Selects the last model by its written index, so this step has to change if the number of
    // models does.
    steps.push_back({"select 8", last});
    steps.push_back({"NextVehicle", last});
    steps.push_back({"select 3", 3});
    steps.push_back({"revisit", 3});
    steps.push_back({"PreviousVehicle", 2});
    steps.push_back({"PreviousVehicle", 1});
    steps.push_back({"PreviousVehicle", 0});
    open();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(::testing::Message() << "step " << i << ": " << step.press);
        const std::string press = step.press;
        if (press == "revisit") {
            t.load("MainMenu");
            open();
        } else if (press.rfind("select ", 0) == 0) {
            // The prefix "select " is seven characters long, so "select 3" leaves "3" to convert.
            select(std::stoi(press.substr(7)));
        } else if (press != "open") {
            // Through the screen, as a finger would: a refused arrow does nothing.
            platform::tap(at("Shop/" + press));
        }
        EXPECT_EQ(shown_model(), step.shown);
        EXPECT_EQ(GunSelection::activeObjectIdx, step.shown);
        // At model 0 just the next arrow works, at the last one just the previous arrow, and in
        // between both do.
        EXPECT_EQ(button("PreviousVehicle").interactable, step.shown > 0);
        EXPECT_EQ(button("NextVehicle").interactable, step.shown < last);
    }
}

// A return visit shows the chosen model, and Buy charges for that one.
TEST_F(VehicleSelection, ARevisitShowsTheChosenModelAndBuysThatOne) {
    open();
    select(3);
    t.load("MainMenu");
    open();
    EXPECT_EQ(GunSelection::activeObjectIdx, 3);
    EXPECT_EQ(shown_model(), 3);
    EXPECT_EQ(text("Shop/GunNameText").text, scenes::kRobotLookCatalogue[3].name);
    expect_locked(true);
    const int price = scenes::kRobotLookCatalogue[3].price;
    // Exactly the price of model 3, so a charge for any model with another price would not leave
    // 0.
    t->prefs().set_int("Coins", price);
    tap("Shop/BuyBtnClick");
    t.frames(2);
    EXPECT_EQ(t->prefs().get_int("Gun4"), 1);
    EXPECT_EQ(t->prefs().get_int("Coins"), 0);
}

// Going on to the level selection with a locked model shown goes on in the last owned one.
TEST_F(VehicleSelection, GoingOnFromALockedModelWearsTheLastOwnedOne) {
    t->prefs().set_int("Gun3", 1);
    open();
    tap("NextVehicle");
    tap("NextVehicle");  // model 2, owned
    tap("NextVehicle");  // model 3, locked
    t.frames(2);
    expect_locked(true);
    tap("Shop/gotomap");
    t.frame();
    EXPECT_EQ(scene(), "LEVEL");
    // The screen showed model 3, which is locked, so both the static index and Bike must fall back
    // to model 2 before the next scene reads them.
    EXPECT_EQ(GunSelection::activeObjectIdx, 2);
    EXPECT_EQ(t->prefs().get_int("Bike"), 2);
}

}  // namespace
}  // namespace rr
