/*
 * Builds the scene objects that carry advertising: two managers, each with a full-screen cover as
 * its child, and a separate facade object. The managers get their identifiers and references to
 * their covers here. Both covers start inactive and stay so until something activates them.
 */
#include "scenes/ad_objects.hpp"

#include "ads/ad_ids.hpp"
#include "ads/app_open_ad_manager.hpp"
#include "ads/plexmor_ads.hpp"
#include "ads/tarvel_ads_manager.hpp"
#include "engine/scene.hpp"
#include "scenes/widgets.hpp"
#include "kit/sound_cues.hpp"

namespace rr::scenes {

namespace {

using namespace widgets;

// A full-screen cover on `holder`: a canvas of its own at drawing order `order`, whose
// colour takes every tap below it, with a caption when one is given.
void make_cover(platform::GameObject& holder, int order, glm::vec4 colour,
                std::string caption = {}) {
    // The canvas sits on the cover itself, so its order is set apart from other canvases and
    // deactivating the holder hides canvas, image and caption together.
    holder.add_component<platform::Canvas>().sorting_order = order;
    holder.add_component<platform::Image>().color = colour;
    if (!caption.empty())
        plain_text(holder, "Label", std::move(caption), {anchor::centre, {0, 0}, {600, 80}});
}

}  // namespace

void place_ad_managers(platform::Scene& scene) {
    platform::GameObject& ads = scene.create("TarvelAdsManager");
    auto& manager = ads.add_component<TarvelAdsManager>();
    manager.AdsKey = adids::of_build(adids::kMediationAppKey);
    manager.bannerAdUnitId = adids::of_build(adids::kBanner);
    platform::GameObject& black = ads.add_child("blackScreen");
    make_cover(black, kBlackCoverOrder, style::kBlack);
    // Hidden once it is fully built; the manager keeps a reference to show it later.
    black.set_active(false);
    manager.blackScreen = black;
    manager.rewardSound = &platform::add_sound(ads, "reward-coins");

    platform::GameObject& open = scene.create("AppOpenAdManager");
    auto& app_open = open.add_component<AppOpenAdManager>();
    app_open.AD_UNIT_ID = adids::of_build(adids::kAppOpen);
    platform::GameObject& loading = open.add_child("LoadingScreen");
    // At order 31000 this one lies above the black cover at 29000, should both be shown.
    make_cover(loading, kLoadingCoverOrder, style::kAdLoadingBackground, "Loading...");
    loading.set_active(false);
    app_open.LoadingScreen = loading;
}

void place_ad_facade(platform::Scene& scene) {
    scene.create("PlexmorAds").add_component<PlexmorAds>();
}

}  // namespace rr::scenes
