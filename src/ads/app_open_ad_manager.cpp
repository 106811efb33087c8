/*
 * Loads one app-open ad ahead, shows it under a cover, and loads the next once it closes or fails
 * to show. start() asks for an ad to be shown on arrival; later shows come from
 * on_application_pause(). The SDK's close callback only sets flags, and update() then does the
 * teardown and the reload. The static flags are shared by every manager, so an ad showing in one
 * blocks the others.
 */
#include "ads/app_open_ad_manager.hpp"

#include "engine/engine.hpp"

namespace rr {

namespace {
using platform::game_log;
namespace sdk = platform::ads;

std::int64_t utc_now() {
    return platform::engine().utc().unix_seconds();
}
}  // namespace

bool AppOpenAdManager::IsAdAvailable() const {
    // The limit is 4 * 3600 = 14400 seconds, exclusive: an ad loaded at second 1000 is usable
    // through 15399 and stale at 15400.
    return ad != nullptr && utc_now() - loadTime < kUsableSeconds;
}

void AppOpenAdManager::awake() {
    engine().dont_destroy_on_load(game_object());
}

void AppOpenAdManager::start() {
    LoadAd(true);
}

void AppOpenAdManager::cover(bool shown) {
    if (platform::GameObject* o = LoadingScreen.get()) o->set_active(shown);
}

void AppOpenAdManager::LoadAd(bool ShowOnLoad) {
    if (IsAdAvailable() || AD_UNIT_ID.empty()) {
        game_log().info(
            "AppOpenAd_LoadAd(): There is an issue with adAlreadyAvailabe, Hide Ad or Ad Id is "
            "empty");
        return;
    }
    // Static, so the latest request from any manager decides whether the next ad to arrive is
    // shown at once.
    shouldShowOnLoad = ShowOnLoad;
    platform::Ref<AppOpenAdManager> self(this);
    sdk::banner_sdk().load_app_open_ad(
        AD_UNIT_ID, sdk::AdRequest{},
        [self](std::shared_ptr<sdk::AppOpenAd> loaded, const std::optional<sdk::AdError>& error) {
            if (!self) return;
            if (error || !loaded) {
                game_log().info(self->TAG + ": Failed to load the ad. (reason: " +
                                (error ? error->message : std::string()) + ")");
                return;
            }
            self->OnAdLoaded(std::move(loaded));
        });
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<sdk::AppOpenAd> loaded) {
    game_log().info(TAG + ": Ad loaded");
    ad = std::move(loaded);
    // Stamped before the show below, because IsAdAvailable() measures the ad's age from it.
    loadTime = utc_now();
    if (shouldShowOnLoad) ShowAdIfAvailable(nullptr);
    shouldShowOnLoad = false;
}

void AppOpenAdManager::ShowAdIfAvailable(std::function<void()> adDismissedEvent) {
    if (!IsAdAvailable() || isShowingAd || anyShowing) return;
    // Claimed before show(), so no other manager can start an ad while this one is opening;
    // isShowingAd follows only in on_opened.
    anyShowing = true;
    cover(true);
    adDismissEvent = std::move(adDismissedEvent);
    platform::Ref<AppOpenAdManager> self(this);
    // Each creation of the scene object makes another manager: the close is this one's
    // to handle, or its cover would stay up over the game for good.
    ad->on_closed([self] {
        show = true;
        if (self) self->closed_ = true;
    });
    ad->on_failed_to_show([self](const sdk::AdError& error) {
        if (self) self->OnAdFailedToShow(error);
    });
    ad->on_opened([self] {
        if (!self) return;
        game_log().info(self->TAG + ": Displayed app open ad");
        self->isShowingAd = true;
    });
    ad->on_paid([self](const sdk::AdValue& value) {
        if (!self) return;
        game_log().infof("{}: Received paid event. (currency: {}, value: {}", self->TAG,
                         value.currency_code, value.value_micros);
    });
    ad->show();
}

void AppOpenAdManager::update() {
    if (!show || !closed_) return;
    show = false;
    closed_ = false;
    game_log().info(TAG + ": Closed app open ad");
    // Must come before LoadAd(false), which returns early while a usable ad is still held.
    ad.reset();
    cover(false);
    isShowingAd = false;
    anyShowing = false;
    shouldShowOnLoad = false;
    // Emptied before the call, so a callback runs at most once.
    if (auto dismissed = std::exchange(adDismissEvent, nullptr)) dismissed();
    LoadAd(false);
}

void AppOpenAdManager::OnAdFailedToShow(const sdk::AdError& error) {
    game_log().info(TAG + ": Failed to present the ad (reason: " + error.text() + ")");
    cover(false);
    ad.reset();
    anyShowing = false;
    LoadAd(false);
}

void AppOpenAdManager::on_application_pause(bool paused) {
    if (paused) {
        game_log().info("AdsPlugin: OnApplicationPause: True");
        return;
    }
    game_log().info("AdsPlugin: OnApplicationResume");
    if (anyShowing) return;  // the return from an app-open ad itself
    // A false shouldShowOpenAd skips one return: the else branch sets it true again, so the next
    // return can show an ad.
    if (shouldShowOpenAd && IsAdAvailable())
        ShowAdIfAvailable(nullptr);
    else
        shouldShowOpenAd = true;
}

}  // namespace rr
