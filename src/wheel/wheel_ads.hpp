#pragma once
// What the reward wheel asks of the ads: the mini-game interstitial (the scene's
// MiniGamesAds: a loading cover, then an interstitial) and the mediation manager's
// rewarded videos. Without the component or a live manager a request does nothing.

namespace rr::wheel {

// False when the scene holds no MiniGamesAds to show it.
bool show_mini_game_interstitial();
void load_rewarded_video();
void show_rewarded_video();

}  // namespace rr::wheel
