#pragma once
// What the reward wheel asks of the ads: the mini-game interstitial (a loading cover, then
// an interstitial) and the mediation manager's rewarded videos. Each request does nothing
// beyond its own log line when the scene or the run has nothing to serve it.

#include <functional>

namespace rr::wheel {

struct WheelAdHooks {
    // Shows the mini-game interstitial; false when the scene holds no mini-game ad
    // component to show it.
    std::function<bool()> mini_game_interstitial;
    std::function<void()> load_rewarded_video;
    std::function<void()> show_rewarded_video;
};

// The hooks in use; cleared ones fall back to the defaults above.
WheelAdHooks& wheel_ad_hooks();

bool show_mini_game_interstitial();
void load_rewarded_video();
void show_rewarded_video();

}  // namespace rr::wheel
