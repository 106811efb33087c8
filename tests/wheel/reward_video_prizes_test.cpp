// What a watched rewarded video buys: the exchange of gems and diamonds, the free turn,
// the buttons a completed video makes usable, and the prize-wheel kit's neighbour report.

#include "services/ads/ad_sdks.hpp"
#include "services/ads/scripted_sdks.hpp"
#include "scenes/ad_objects.hpp"
#include "wheel/example_3_rewards.hpp"
#include "wheel_fixture.hpp"

#include <algorithm>

namespace rr {
namespace {

using testing::Balances;
using testing::WheelRig;

// What a test needs to reach inside the scene. The pointers are null until the rig has been built,
// and `video` stays null when no video component was asked for.
struct Panels {
    ExchangeCoins* exchange = nullptr;
    GetFreeTurn* free_turn = nullptr;
    RewardedVideo* video = nullptr;
    std::shared_ptr<platform::ads::ScriptedMediationSdk> mediation =
        std::make_shared<platform::ads::ScriptedMediationSdk>();
    std::shared_ptr<platform::ads::ScriptedBannerSdk> banner =
        std::make_shared<platform::ads::ScriptedBannerSdk>();
    // Rewarded videos the game asked the mediation SDK to load.
    long loads() const {
        // Tests compare this before and after a step, as the video component already loads one
        // when shown.
        return std::count(mediation->calls.begin(), mediation->calls.end(), "load_rewarded_video");
    }
};

// The reward wheel with its two prize panels (hidden) and, when asked, the video component.
WheelRig::Options with_panels(Panels& p, bool video, Balances stored = {1000, 3, 4}) {
    // The callback keeps a reference to `p` and fills it while the rig is built, so the Panels
    // object must be declared before the rig and stay where it is.
    WheelRig::Options o;
    o.stored = stored;
    o.more = [&p, video](platform::Scene& s, WheelRig&) {
        // The scripted SDKs go in before the ad managers are placed, so they are there when the
        // managers come up.
        platform::ads::install_ad_sdks(s.engine(), p.mediation, p.banner);
        scenes::place_ad_managers(s);
        auto& ui = s.create("Prizes");
        auto text = [](platform::GameObject& o, const char* name) -> platform::Text& {
            return o.add_child(name).add_component<platform::Text>();
        };
        auto button = [](platform::GameObject& o, const char* name) -> platform::Button& {
            auto& b = o.add_child(name).add_component<platform::Button>();
            // Buttons start unusable, so one found usable has been enabled by the step under test.
            b.interactable = false;
            return b;
        };
        auto& ex = ui.add_child("ExchangeCoins");
        p.exchange = &ex.add_component<ExchangeCoins>();
        p.exchange->Diamonds = text(ex, "Diamonds");
        p.exchange->Crystals = text(ex, "Crystals");
        p.exchange->showed_text = text(ex, "showed_text");
        // Hidden only after its fields are set; a test shows the panel itself when it wants the
        // enabling code to run.
        ex.set_active(false);
        auto& ft = ui.add_child("GetFreeTurn");
        p.free_turn = &ft.add_component<GetFreeTurn>();
        ft.set_active(false);
        // The buttons sit inside the panels, but the video component holds the references to them
        // and switches them.
        if (video) {
            p.video = &ui.add_child("RewardedVideo").add_component<RewardedVideo>();
            p.video->ExchnageCoinsButton = button(ex, "ExchnageCoinsButton");
            p.video->FreeTurnButton = button(ft, "FreeTurnButton");
        }
    };
    return o;
}

// A diamond is worth 50 coins and a gem 20: 3 x 50 + 4 x 20 = 150 + 80 = 230, which brings 1000 to
// 1230 and both other balances to 0.
TEST(Exchange, ThreeDiamondsAndFourGemsOn1000CoinsCredit230) {
    Panels p;
    WheelRig rig(with_panels(p, true));
    const long loads = p.loads();
    EXPECT_GE(loads, 1) << "the video component loads one when shown";
    p.exchange->game_object().set_active(true);
    EXPECT_EQ(p.exchange->Diamonds->text, "3");
    EXPECT_EQ(p.exchange->Crystals->text, "4");
    EXPECT_EQ(p.exchange->FortuneWheelManager.get(), rig.wheel);
    EXPECT_TRUE(ExchangeCoins::IsExchangeCoins);
    EXPECT_TRUE(rig.t.logged("IsExchangeCoins Enabled  True"));
    // Stands in for a completed video, so that the exchange can be seen to switch the button off
    // again.
    p.video->ExchnageCoinsButton->interactable = true;

    p.exchange->onExchange();
    EXPECT_EQ(p.exchange->exchanged_diamonds, 150);
    EXPECT_EQ(p.exchange->exchanged_gems, 80);
    EXPECT_EQ(p.exchange->total_coins, 230);
    EXPECT_EQ(rig.stored(), (Balances{1230, 0, 0}));
    EXPECT_EQ(rig.held(), (Balances{1230, 0, 0}));
    EXPECT_EQ(p.exchange->showed_text->text, "1230 Coins You Get After Exchanging");
    EXPECT_EQ(rig.wheel->CurrentCoinsText->text, "1230");
    EXPECT_EQ(rig.wheel->Diamonds->text, "0");
    EXPECT_EQ(rig.wheel->Gems->text, "0");
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 1230) << "the wheel counts what is stored";
    EXPECT_FALSE(p.video->ExchnageCoinsButton->interactable) << "the next exchange needs a video";
    // The exchange has used up the video, so exactly one more is requested for the next.
    EXPECT_EQ(p.loads(), loads + 1);
    EXPECT_TRUE(rig.t.logged("Reload RewardedVideo Exchange"));
    EXPECT_TRUE(rig.t.logged("Analytics: logLevelStarted:Coins:Exchange"));

    // The flag is static and outlives the rig, so hiding the panel has to lower it.
    p.exchange->game_object().set_active(false);
    EXPECT_FALSE(ExchangeCoins::IsExchangeCoins);
    EXPECT_TRUE(rig.t.logged("IsExchangeCoins   False"));
}

// The store is raised after the rig has read its balances. 1300 + 230 = 1530 shows that the
// exchange adds to the store; the older 1000 would give 1230.
TEST(Exchange, StartsFromTheStoredBalanceSoAVideosCoinsAreKept) {
    Panels p;
    WheelRig rig(with_panels(p, true));
    rig.t->prefs().set_int("Coins", 1300);  // 300 for a video watched on this screen
    p.exchange->game_object().set_active(true);
    p.exchange->onExchange();
    EXPECT_EQ(rig.stored(), (Balances{1530, 0, 0}));
}

// The text still gives the resulting balance, and the button is switched off although nothing was
// gained.
TEST(Exchange, NothingToExchangeCreditsNothingAndStillUsesTheButtonUp) {
    Panels p;
    WheelRig rig(with_panels(p, true, {500, 0, 0}));
    p.exchange->game_object().set_active(true);
    p.video->ExchnageCoinsButton->interactable = true;
    p.exchange->onExchange();
    EXPECT_EQ(rig.stored(), (Balances{500, 0, 0}));
    EXPECT_EQ(p.exchange->showed_text->text, "500 Coins You Get After Exchanging");
    EXPECT_FALSE(p.video->ExchnageCoinsButton->interactable);
}

// The counterpart without a video component: the payment is the same, but the steps that need one,
// the button and the reload, are left out.
TEST(Exchange, WithoutAVideoComponentTheExchangeStillPaysAndAsksForNoVideo) {
    Panels p;
    WheelRig rig(with_panels(p, false));
    p.exchange->game_object().set_active(true);
    p.exchange->onExchange();
    EXPECT_EQ(rig.stored(), (Balances{1230, 0, 0}));
    EXPECT_EQ(p.loads(), 0);
    EXPECT_FALSE(rig.t.logged("Reload RewardedVideo Exchange"));
    EXPECT_TRUE(rig.t.logged("Analytics: logLevelStarted:Coins:Exchange"));
}

// The enabling goes by the panels' static flags, which follow whether each panel is shown. In the
// last row both panels are shown, but there is no video component to hold the buttons, so nothing
// is enabled.
TEST(CompletedVideo, EnablesTheButtonsOfThePanelsShownNow) {
    struct Case {
        const char* what;
        bool video, exchange_shown, free_turn_shown;
        bool exchange_usable, free_turn_usable;
    };
    const Case cases[] = {
        {"no panel", true, false, false, false, false},
        {"the exchange panel", true, true, false, true, false},
        {"the free-turn panel", true, false, true, false, true},
        {"both panels", true, true, true, true, true},
        {"no video component", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panels p;
        WheelRig rig(with_panels(p, c.video));
        p.exchange->game_object().set_active(c.exchange_shown);
        p.free_turn->game_object().set_active(c.free_turn_shown);
        // Also proves that no flag was left raised by an earlier row.
        EXPECT_EQ(GetFreeTurn::IsGetFreeTurn, c.free_turn_shown);
        rig.t.log().mark();
        RewardedVideo::EnableButtonsOfShownPanels();
        const auto lines = rig.t.log().since_mark();
        // One line for each button enabled, so the two booleans add up to 0, 1 or 2 and an extra
        // line fails the test.
        EXPECT_EQ(lines.size(), std::size_t(c.exchange_usable) + std::size_t(c.free_turn_usable));
        EXPECT_EQ(rig.t.logged("onRewardedVideoAdCompleted ExchnageCoinsButton Active"),
                  c.exchange_usable);
        EXPECT_EQ(rig.t.logged("onRewardedVideoAdCompleted FreeTurnButton Active"),
                  c.free_turn_usable);
        // Without the component the buttons were not created, so there is nothing to look at.
        if (c.video) {
            EXPECT_EQ(p.video->ExchnageCoinsButton->interactable, c.exchange_usable);
            EXPECT_EQ(p.video->FreeTurnButton->interactable, c.free_turn_usable);
        }
    }
}

// Shows the panel and hides it again, as the flag must change both ways.
TEST(FreeTurnPanel, RaisesItsFlagWhileShown) {
    Panels p;
    WheelRig rig(with_panels(p, true));
    p.free_turn->game_object().set_active(true);
    EXPECT_TRUE(rig.t.logged("IsGetFreeTurn Enabled  True"));
    p.free_turn->game_object().set_active(false);
    EXPECT_FALSE(GetFreeTurn::IsGetFreeTurn);
    EXPECT_TRUE(rig.t.logged("IsGetFreeTurn   False"));
}

// Neighbours wrap round the ends: on a wheel of 8, reward 0 has 7 before it and reward 7 has 0
// after it. Each entry is the index with the name in brackets.
TEST(NeighbourReport, NamesTheRewardAndBothNeighboursRoundTheWheel) {
    struct Case {
        int index;
        const char* text;
    };
    const Case cases[] = {
        {0, "7(H), 0(A), 1(B)"},
        {7, "6(G), 7(H), 0(A)"},
        {3, "2(C), 3(D), 4(E)"},
    };
    testing::TestEngine t;
    platform::PrizeWheelGame* kit = nullptr;
    Example_3Rewards* report = nullptr;
    std::vector<std::string> results;
    t.scene_with([&](platform::Scene& s) {
        auto& o = s.create("PrizeWheelGame");
        kit = &o.add_component<platform::PrizeWheelGame>();
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H"}) kit->rewards.push_back({n});
        report = &o.add_component<Example_3Rewards>();
        report->_Game = *kit;
        // The path under test: collect raises reward_collected, which calls CollectReward, and the
        // report's text arrives in `results` through _OnResult.
        kit->reward_collected.add_listener([&](std::int32_t i) { report->CollectReward(i); });
        report->_OnResult.add_listener([&](const std::string& r) { results.push_back(r); });
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        results.clear();
        kit->collect(c.index);
        EXPECT_EQ(results, std::vector<std::string>{c.text});
    }
    results.clear();
    // 8 is one past the end and is reported by the kit under its own name. -1 goes straight to the
    // report, so that its own range check is reached.
    kit->collect(8);
    report->CollectReward(-1);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(t.logged_error("PrizeWheelGame: no reward 8 on a wheel of 8"));
    EXPECT_TRUE(t.logged_error("Example_3Rewards: no reward -1 on a wheel of 8"));
    // With a single reward both neighbours wrap round to the reward itself.
    kit->rewards = {{"Only"}};
    kit->collect(0);
    EXPECT_EQ(results, std::vector<std::string>{"0(Only), 0(Only), 0(Only)"});
    // On an empty wheel even index 0 is out of range, and there is no size to wrap by, so the
    // report must refuse it.
    kit->rewards.clear();
    report->CollectReward(0);
    EXPECT_TRUE(t.logged_error("Example_3Rewards: no reward 0 on a wheel of 0"));
}

}  // namespace
}  // namespace rr
