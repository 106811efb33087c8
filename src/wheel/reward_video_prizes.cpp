/*
 * Links rewarded videos to the two prize panels. Enabling a panel raises its static flag and
 * disabling it lowers the flag; when a video completes, `EnableButtonsOfShownPanels` reads both
 * flags and unlocks the matching buttons on `RewardedVideo`. `onExchange` then turns the stored
 * diamonds and gems into coins, bringing the store, `Coins_manager` and the wheel to the same
 * balances. `LoadScene` loads the scene whose build index its message carries.
 */
#include "wheel/reward_video_prizes.hpp"

#include "ads/plexmor_ads.hpp"
#include "engine/engine.hpp"
#include "remote/custom_analytics.hpp"
#include "state/balance_keys.hpp"
#include "wheel/coins_manager.hpp"
#include "wheel/fortune_wheel_manager.hpp"
#include "wheel/wheel_ads.hpp"

#include <string>

namespace rr {

using platform::game_log;
using platform::prefs;

void ExchangeCoins::awake() {
    on_message("onExchange", [this] { onExchange(); });
}

void ExchangeCoins::on_enable() {
    // Looked up each time the panel is enabled; `onExchange` uses this reference without a test,
    // so the panel must have been enabled in a scene with a wheel.
    FortuneWheelManager = engine().find_object_of_type<rr::FortuneWheelManager>();
    Coins_manager& m = *Coins_manager::instance;
    Diamonds->text = std::to_string(m.diamonds);
    Crystals->text = std::to_string(m.Gems);
    IsExchangeCoins = true;
    game_log().info("IsExchangeCoins Enabled  True");
}

void ExchangeCoins::on_disable() {
    IsExchangeCoins = false;
    game_log().info("IsExchangeCoins   False");
}

void ExchangeCoins::onExchange() {
    Coins_manager& m = *Coins_manager::instance;
    // Refreshes the balances first, so the sums below and the coins written back include whatever
    // the store gained since the last read.
    m.read_balances();
    // With 3 diamonds, 4 gems and 1000 coins this gives 150 + 80 = 230, and 1230 coins are stored.
    // With neither, the total is 0 and the coins stay as they were.
    exchanged_diamonds = m.diamonds * kCoinsPerDiamond;
    exchanged_gems = m.Gems * kCoinsPerGem;
    total_coins = exchanged_diamonds + exchanged_gems;

    m.coins += total_coins;
    prefs().set_int(prefkeys::kCoins, m.coins);
    prefs().set_int(prefkeys::kDiamonds, 0);
    prefs().set_int(prefkeys::kGems, 0);

    showed_text->text = std::to_string(m.coins) + " Coins You Get After Exchanging";
    rr::FortuneWheelManager& wheel = *FortuneWheelManager;
    wheel.CurrentCoinsText->text = std::to_string(m.coins);
    // The wheel counts and charges what is stored.
    wheel.PreviousCoinsAmount = wheel.CurrentCoinsAmount = m.coins;
    // Previous and current are set together, so a later count-up does not start from the amounts
    // just exchanged.
    wheel.PreviousAmountDiamonds = wheel.CurrentAmountDiamonds = 0;
    wheel.PreviousAmountGems = wheel.CurrentAmountGems = 0;
    m.diamonds = 0;
    m.Gems = 0;
    wheel.Gems->text = std::to_string(m.Gems);
    wheel.Diamonds->text = std::to_string(m.diamonds);

    if (auto* video = engine().find_object_of_type<RewardedVideo>()) {
        wheel::load_rewarded_video();
        game_log().info("Reload RewardedVideo Exchange");
        // One video buys one exchange: the button stays locked until another completed video
        // unlocks it while this panel is shown.
        video->ExchnageCoinsButton->interactable = false;
    }
    CustomAnalytics::logLevelStarted("Coins", "Exchange");
}

void RewardedVideo::awake() {
    // The step is a static function that finds the component when it runs, so the facade keeps no
    // pointer to this one.
    PlexmorAds::rewarded_video_completed_step = &RewardedVideo::EnableButtonsOfShownPanels;
    on_message("OnShowRewardedVideo", [this] { OnShowRewardedVideo(); });
    on_message("onRewardedVideoAdShown", [this] { onRewardedVideoAdShown(); });
    on_message("onRewardedVideoAdCompleted", [this] { onRewardedVideoAdCompleted(); });
}

void RewardedVideo::on_enable() {
    wheel::load_rewarded_video();
}

void RewardedVideo::OnShowRewardedVideo() {
    wheel::show_rewarded_video();
}

void RewardedVideo::onRewardedVideoAdShown() {
    game_log().info("Native Callabcks onRewardedVideoAdShown");
}

void RewardedVideo::onRewardedVideoAdCompleted() {
    game_log().info("Native Callabcks onRewardedVideoAdCompleted");
}

void RewardedVideo::EnableButtonsOfShownPanels() {
    // Two independent looks: with both panels shown both buttons become usable.
    auto& engine = platform::engine();
    if (auto* video = engine.find_object_of_type<RewardedVideo>();
        video && ExchangeCoins::IsExchangeCoins) {
        video->ExchnageCoinsButton->interactable = true;
        game_log().info("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
    }
    if (auto* video = engine.find_object_of_type<RewardedVideo>();
        video && GetFreeTurn::IsGetFreeTurn) {
        video->FreeTurnButton->interactable = true;
        game_log().info("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active");
    }
}

void GetFreeTurn::awake() {
    on_message("LoadScene", [this](const platform::MessageArg& a) {
        // The message must carry a 32-bit integer; any other argument throws instead of loading a
        // scene.
        if (auto* i = std::get_if<std::int32_t>(&a))
            LoadScene(*i);
        else
            throw std::invalid_argument("a build index is needed");
    });
}

void GetFreeTurn::on_enable() {
    IsGetFreeTurn = true;
    game_log().info("IsGetFreeTurn Enabled  True");
}

void GetFreeTurn::on_disable() {
    IsGetFreeTurn = false;
    game_log().info("IsGetFreeTurn   False");
}

void GetFreeTurn::LoadScene(std::int32_t index) {
    engine().load_scene(index);
}

}  // namespace rr
