/*
 * Passes the wheel's ad requests on: the interstitial looks its component up in the scene on each
 * call, while the rewarded videos go through the shared manager, tested for null each time.
 */
#include "wheel/wheel_ads.hpp"

#include "ads/placements.hpp"
#include "ads/tarvel_ads_manager.hpp"
#include "engine/engine.hpp"

namespace rr::wheel {

bool show_mini_game_interstitial() {
    auto* ads = platform::engine().find_object_of_type<MiniGamesAds>();
    if (!ads) return false;
    ads->ShowInterstitial();
    return true;
}

void load_rewarded_video() {
    if (TarvelAdsManager* manager = TarvelAdsManager::instance.get()) manager->LoadRewardedVideo();
}

void show_rewarded_video() {
    if (TarvelAdsManager* manager = TarvelAdsManager::instance.get())
        manager->showRewardedVideoAd();
}

}  // namespace rr::wheel
