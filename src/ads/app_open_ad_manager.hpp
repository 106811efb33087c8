#pragma once
// Shows a full-screen app-open ad once when the game starts and again whenever the player
// comes back to it, under a loading cover. One ad is loaded ahead and stays usable for
// four hours. A return from an interstitial or a rewarded video shows none. It lives on
// across scene loads; every creation of its object makes one more manager, and of all of
// them one ad at most comes per return.

#include "engine/run_statics.hpp"
#include "services/ads/ad_sdks.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rr {

class AppOpenAdManager : public platform::Component {
  public:
    std::string TAG = "AppOpenAdManager";
    // The build's app-open unit, set on the scene object.
    std::string AD_UNIT_ID;
    std::shared_ptr<platform::ads::AppOpenAd> ad;
    std::int64_t loadTime = 0;  // UTC, seconds since the epoch
    bool isShowingAd = false;
    std::function<void()> adDismissEvent;
    platform::Ref<platform::GameObject> LoadingScreen;

    static inline bool shouldShowOnLoad = false;
    static inline bool shouldShowOpenAd = true;
    // Set by the SDK when the ad closes; the next frame handles it, in the manager whose
    // ad it was.
    static inline bool show = false;
    // Some manager's ad is on screen, from its show until its close has been handled: the
    // pause and resume it brings are its own, not the player's leaving and return.
    static inline bool anyShowing = false;

    static constexpr std::int64_t kUsableSeconds = 4 * 3600;

    bool IsAdAvailable() const;
    void LoadAd(bool ShowOnLoad);
    void ShowAdIfAvailable(std::function<void()> adDismissedEvent);
    void ShowAd() { ShowAdIfAvailable(nullptr); }

    void awake() override;
    void start() override;
    void update() override;
    void on_application_pause(bool paused) override;

  private:
    void OnAdLoaded(std::shared_ptr<platform::ads::AppOpenAd> loaded);
    void OnAdFailedToShow(const platform::ads::AdError& error);
    void cover(bool shown);

    bool closed_ = false;  // this manager's ad is the one that closed
};

// Put back as the program starts, for every new run.
inline const bool app_open_ad_manager_run_start =
    platform::keep_run_start(AppOpenAdManager::shouldShowOnLoad,
                             AppOpenAdManager::shouldShowOpenAd, AppOpenAdManager::show);

}  // namespace rr
