#pragma once
// The one component that talks to the two ad SDKs: it starts them, keeps an interstitial
// and a rewarded video loaded, requests and shows the top banner, shows full-screen ads on
// request and pays 300 coins for a rewarded video watched to its end. It lives on across
// scene loads; a second one removes itself.

#include "engine/run_statics.hpp"
#include "services/ads/ad_sdks.hpp"
#include "engine/audio.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class TarvelAdsManager : public platform::Component {
  public:
    static inline platform::Ref<TarvelAdsManager> instance;

    // The mediation app key of this build, set on the scene object.
    std::string AdsKey;
    // The key the mediation SDK is started with, taken from AdsKey when a manager is made.
    // Empty until then: the key is a setting of the build, never one of the code.
    static inline std::string appKey;
    bool _isBannerAvailable = false;
    // A full-screen black cover shown while the SDKs start.
    platform::Ref<platform::GameObject> blackScreen;
    platform::Ref<platform::AudioSource> rewardSound;  // the coins of a rewarded video
    std::shared_ptr<platform::ads::BannerView> bannerView;
    // The build's banner unit, set on the scene object.
    std::string bannerAdUnitId;

    static constexpr char kInterstitialUnit[] = "interstitial";
    static constexpr char kRewardedVideoUnit[] = "rewardedvideo";
    static constexpr std::int32_t kRewardCoins = 300;

    void awake() override;
    void start() override;
    void on_application_pause(bool paused) override;

    void showBannerAd();
    void hideBannerAd();
    void destroyBannerAd();
    void showInterstitialAd();
    bool isRewardedVideoAvailable();
    void LoadRewardedVideo();
    void showRewardedVideoAd();

    void RequestBanner();

    // One row per mediation event handler, in the order they are attached.
    struct EventHandler;
    static const std::vector<EventHandler>& event_handlers();

  private:
    void handle(const EventHandler& row, const platform::ads::AdEventArgs& args);
    void OnBannerSdkInitialized();
    void onSdkInitComplete(const platform::ads::AdEventArgs&);
    void InterstitialAdLoadFailedEvent(const platform::ads::AdEventArgs&);
    void InterstitialAdClosedEvent(const platform::ads::AdEventArgs&);
    void RewardedVideoAdRewardedEvent(const platform::ads::AdEventArgs&);
    void CrossPromotionAfterInterstitial();
};

struct TarvelAdsManager::EventHandler {
    platform::ads::MediationEvent event;
    const char* handler;
    // The info line; none for the initialization.
    std::string (*log_line)(const platform::ads::AdEventArgs&);
    void (TarvelAdsManager::*effect)(const platform::ads::AdEventArgs&);
    bool effect_before_log;
};

// Put back as the program starts, for every new run.
inline const bool tarvel_ads_manager_run_start =
    platform::keep_run_start(TarvelAdsManager::instance, TarvelAdsManager::appKey);

}  // namespace rr
