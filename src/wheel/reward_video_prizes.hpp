#pragma once
// What a watched rewarded video buys on the reward wheel: the exchange of every gem and
// diamond for coins, or a free turn. While a prize's panel is shown its flag is raised;
// a video watched to its end then makes that prize's button usable.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <cstdint>

namespace rr {

class FortuneWheelManager;

class ExchangeCoins : public platform::Component {
  public:
    static constexpr std::int32_t kCoinsPerDiamond = 50;
    static constexpr std::int32_t kCoinsPerGem = 20;

    platform::Ref<platform::Text> Diamonds;
    platform::Ref<platform::Text> Crystals;
    std::int32_t exchanged_diamonds = 0;
    std::int32_t exchanged_gems = 0;
    std::int32_t total_coins = 0;
    platform::Ref<platform::Text> showed_text;
    platform::Ref<rr::FortuneWheelManager> FortuneWheelManager;
    static inline bool IsExchangeCoins = false;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void onExchange();
};

// Loads and shows rewarded videos, and holds the two prize buttons.
class RewardedVideo : public platform::Component {
  public:
    platform::Ref<platform::Button> ExchnageCoinsButton;
    platform::Ref<platform::Button> FreeTurnButton;

    void awake() override;
    void on_enable() override;

    void OnShowRewardedVideo();
    void onRewardedVideoAdShown();
    void onRewardedVideoAdCompleted();

    // A video was watched to its end: the buttons of the prize panels shown now become
    // usable. What the ad facade does when the native ad plug-in reports a completed
    // video, after its own log line; a video component hands it to the facade as it wakes.
    static void EnableButtonsOfShownPanels();
};

class GetFreeTurn : public platform::Component {
  public:
    static inline bool IsGetFreeTurn = false;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    void LoadScene(std::int32_t index);
};

// Put back as the program starts, for every new run.
inline const bool reward_video_prizes_run_start =
    platform::keep_run_start(ExchangeCoins::IsExchangeCoins, GetFreeTurn::IsGetFreeTurn);

}  // namespace rr
