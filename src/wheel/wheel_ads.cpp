#include "wheel/wheel_ads.hpp"

#include "platform/engine.hpp"

namespace rr::wheel {

WheelAdHooks& wheel_ad_hooks() {
    static WheelAdHooks hooks;
    return hooks;
}

bool show_mini_game_interstitial() {
    auto& hook = wheel_ad_hooks().mini_game_interstitial;
    return hook ? hook() : false;
}

void load_rewarded_video() {
    if (auto& hook = wheel_ad_hooks().load_rewarded_video)
        hook();
    else
        platform::game_log().info("Reward wheel: no ad manager to load a rewarded video");
}

void show_rewarded_video() {
    if (auto& hook = wheel_ad_hooks().show_rewarded_video)
        hook();
    else
        platform::game_log().info("Reward wheel: no ad manager to show a rewarded video");
}

}  // namespace rr::wheel
