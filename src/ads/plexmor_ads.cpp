/*
 * Passes ad requests on to the ad manager and store links to the application, logging most of them
 * on the way. awake() claims the scene's registration and attaches the callbacks the native
 * plug-in sends by name, and start() then runs initializeAds(). Most operations run inside
 * guarded(), so a failure in one ends up in the log and not in the screen that asked. Without a
 * manager, requests meant for it do nothing.
 */
#include "ads/plexmor_ads.hpp"

#include "ads/tarvel_ads_manager.hpp"
#include "state/game_constants.hpp"

#include "engine/scene_singleton.hpp"

namespace rr {

namespace {

using platform::game_log;

using Registration = platform::SceneSingleton<PlexmorAds>;

void log_info(const char* line) {
    game_log().info(line);
}

TarvelAdsManager* manager() {
    // May be null, so callers test it before use. It is read afresh on each request and not kept
    // in the facade.
    return TarvelAdsManager::instance.get();
}

}  // namespace

platform::Ref<PlexmorAds> PlexmorAds::Instance() {
    return Registration::find(_instance);
}

void PlexmorAds::reset_registration() {
    Registration::reset(_instance);
}

const std::vector<std::string>& PlexmorAds::native_callbacks() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = {
        "onAdsPluginInitialization",
        "onInterstitialAdShown",
        "onInterstitialAdClicked",
        "onVideoAdShown",
        "onVideoAdClicked",
        "onRewardedVideoAdShown",
        "onRewardedVideoAdCompleted",
        "onRewardedVideoAdClick",
        "onPopupAdShown",
        "onNativeAdLoaded",
        "onNativeAdFailedToLoad",
    };
    return names;
}

void PlexmorAds::awake() {
    // A scene's own facade takes over from a stand-in; a second one in a scene goes
    // before any of it runs.
    if (!Registration::claim(_instance, *this)) {
        game_object().set_active(false);
        engine().destroy(game_object());
        // Leaving here keeps the rejected facade from attaching the message handlers below.
        return;
    }
    // The name is captured by value because the handler runs long after this loop has moved on.
    for (const std::string& name : native_callbacks())
        on_message(name, [name] { game_log().info("Native Callabcks " + name); });
    // The loop above has already registered a log-only handler for this name; this registration is
    // the one that carries the reward step.
    on_message("onRewardedVideoAdCompleted", [] {
        game_log().info("Native Callabcks onRewardedVideoAdCompleted");
        // The step is read when the message arrives, so it can be set or replaced after awake().
        // The test matters because calling an empty std::function throws.
        if (rewarded_video_completed_step) rewarded_video_completed_step();
    });
}

void PlexmorAds::start() {
    game_log().info("PlexmorAds: the native ad plug-in is initialized");
    initializeAds();
}

// Errors derived from std::exception are logged with their own text, and anything else with a
// fixed one. Nothing is rethrown, so callers cannot tell from the call that an operation failed.
template <class F>
void PlexmorAds::guarded(F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        game_log().error(e.what());
    } catch (...) {
        game_log().error("unknown error");
    }
}

// Used by operations whose whole effect is the log line.
void PlexmorAds::logged_only(const char* line) {
    guarded([line] { log_info(line); });
}

void PlexmorAds::initializeAds() {
    HideBanner();
}

void PlexmorAds::ShowSmartBanner() {
    guarded([] {
        log_info("ShowSmartBanner");
        // showBannerAd() may only start a load when no banner is ready, so this call does not
        // promise a visible banner.
        if (auto* m = manager()) m->showBannerAd();
    });
}

void PlexmorAds::ShowBigBannerTopLeft() {
    guarded([] {
        log_info("ShowBigBannerTopLeft");
        if (auto* m = manager()) m->showBannerAd();
    });
}

void PlexmorAds::ShowBigBannerTopRight() {
    guarded([] {
        if (auto* m = manager()) m->showBannerAd();
    });
}

void PlexmorAds::HideBanner() {
    logged_only("HideBanner");
}

void PlexmorAds::ShowInterstitial() {
    guarded([] {
        log_info("ShowInterstitial");
        if (auto* m = manager()) m->showInterstitialAd();
    });
}

void PlexmorAds::ShowNativeAd(platform::GameObject* /*nativePanel*/) {
    logged_only("ShowNativeAd");
}

void PlexmorAds::HideNativeAd() {
    logged_only("HideNativeAd");
}

void PlexmorAds::RateUs() {
    guarded([] {
        // The log line comes after the URL is opened, so it is missing if opening throws. MoreApps
        // logs first and leaves its line either way.
        platform::engine().app().open_url(GameConstatnts::RateUsURL());
        log_info("RateUs");
    });
}

void PlexmorAds::MoreApps() {
    guarded([] {
        log_info("MoreApps");
        platform::engine().app().open_url(GameConstatnts::MoreGamesURL());
    });
}

void PlexmorAds::ShowAdIcon(platform::GameObject* /*adIcon*/) {
    logged_only("ShowAdIcon");
}

void PlexmorAds::HideAdIcon(platform::GameObject* /*adIcon*/) {
    logged_only("HideAdIcon");
}

void PlexmorAds::MoreAppsShowAdIcon(platform::GameObject* /*adIcon*/, std::int32_t /*SceneIndex*/) {
    logged_only("MoreAppsShowAdIcon");
}

void PlexmorAds::MoreAppsHideAdIcon(platform::GameObject* /*adIcon*/, std::int32_t /*SceneIndex*/) {
    logged_only("MoreAppsHideAdIcon");
}

void PlexmorAds::ShowRewardedVideo() {
    guarded([] {
        log_info("ShowRewardedVideo");
        if (auto* m = manager()) m->showRewardedVideoAd();
    });
}

void PlexmorAds::LoadRewardedVideo() {
    guarded([] {
        if (auto* m = manager()) m->LoadRewardedVideo();
    });
}

// Returns false without a manager, so callers need no separate test for one. It runs outside
// guarded(), which has no return value to pass on.
bool PlexmorAds::IsRewardedVideoAvailable() {
    log_info("IsRewardedVideoAvailable");
    auto* m = manager();
    return m && m->isRewardedVideoAvailable();
}

void PlexmorAds::onRewardedVideoCompleted() {
    log_info("onRewardedVideoCompleted");
}

}  // namespace rr
