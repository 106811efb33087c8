#pragma once
// The facade through which screens ask for ads and store links. Banner, interstitial and
// rewarded-video requests go to the ad manager; every banner request ends in its single
// top banner; the native panels and ad icons are only logged. It also answers the native
// ad plug-in's callbacks, which reach it by name. One per scene; it ends with its scene.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rr {

class PlexmorAds : public platform::Component {
  public:
    static inline platform::Ref<PlexmorAds> _instance;
    // The cached facade, else the first active one in the loaded scenes (cached); empty when
    // there is none.
    static platform::Ref<PlexmorAds> Instance();
    // Forgets the cached facade and any stand-in (tests; the start of a run).
    static void reset_registration();

    // The callbacks the native ad plug-in may send by name.
    static const std::vector<std::string>& native_callbacks();
    // What a completed rewarded video does after its log line; the reward wheel sets it
    // (the buttons of its prize panels).
    static inline std::function<void()> rewarded_video_completed_step;

    void awake() override;
    void start() override;

    void initializeAds();
    void ShowSmartBanner();
    void ShowBigBannerTopLeft();
    void ShowBigBannerTopRight();
    void HideBanner();
    void ShowInterstitial();
    void ShowNativeAd(platform::GameObject* nativePanel);
    void HideNativeAd();
    void RateUs();
    void MoreApps();
    void ShowAdIcon(platform::GameObject* adIcon);
    void HideAdIcon(platform::GameObject* adIcon);
    void MoreAppsShowAdIcon(platform::GameObject* adIcon, std::int32_t SceneIndex);
    void MoreAppsHideAdIcon(platform::GameObject* adIcon, std::int32_t SceneIndex);
    void ShowRewardedVideo();
    void LoadRewardedVideo();
    bool IsRewardedVideoAvailable();
    void onRewardedVideoCompleted();

  private:
    // Runs an operation's body: an error inside it is logged and the caller goes on.
    template <class F>
    void guarded(F&& body);
    void logged_only(const char* line);
};

// Put back as the program starts, for every new run.
inline const bool plexmor_ads_run_start =
    platform::on_run_start(&PlexmorAds::reset_registration) &&
    platform::keep_run_start(PlexmorAds::rewarded_video_completed_step);

}  // namespace rr
