#include "scenes/ad_objects.hpp"

#include "ads/ad_ids.hpp"
#include "ads/app_open_ad_manager.hpp"
#include "ads/black_cover.hpp"
#include "ads/plexmor_ads.hpp"
#include "ads/tarvel_ads_manager.hpp"
#include "kit/sound_cues.hpp"

namespace rr::scenes {

void place_ad_managers(platform::Scene& scene) {
    platform::GameObject& ads = scene.create("TarvelAdsManager");
    auto& manager = ads.add_component<TarvelAdsManager>();
    manager.AdsKey = adids::of_build(adids::kMediationAppKey);
    manager.bannerAdUnitId = adids::of_build(adids::kBanner);
    platform::GameObject& black = ads.add_child("blackScreen");
    make_cover(black, kBlackCoverOrder, {0, 0, 0, 1});
    black.set_active(false);
    manager.blackScreen = black;
    manager.rewardSound = &platform::add_sound(ads, "reward-coins");

    platform::GameObject& open = scene.create("AppOpenAdManager");
    auto& app_open = open.add_component<AppOpenAdManager>();
    app_open.AD_UNIT_ID = adids::of_build(adids::kAppOpen);
    platform::GameObject& loading = open.add_child("LoadingScreen");
    make_cover(loading, kLoadingCoverOrder, {0.05f, 0.07f, 0.12f, 1}, "Loading...");
    loading.set_active(false);
    app_open.LoadingScreen = loading;
}

void place_ad_facade(platform::Scene& scene) {
    scene.create("PlexmorAds").add_component<PlexmorAds>();
}

}  // namespace rr::scenes
