#pragma once
// The ad placements the scene designer puts on screens, panels and buttons. Each reacts to
// a moment of its object's life (created, first frame, shown, hidden, destroyed) by asking
// the facade or the ad manager for a banner, an interstitial, a native panel or an icon,
// or by binding a store link to its button. None waits for a result.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <cstdint>

namespace rr {

// Which corner a big-banner placement asks for; every banner ends at the top.
enum class BannerPostion : std::int32_t { TopLeft = 0, TopRight = 1 };

// Hides the ad manager's black cover and shows the banner, before its first frame.
class AdBanner : public platform::Component {
  public:
    void start() override;
};

// Asks for an interstitial twice before its first frame: of the manager, then of the facade.
class LoadAdOnStart : public platform::Component {
  public:
    void start() override;
};

// A loading screen: the big banner and no ad icon while it is shown.
class LoadingAd : public platform::Component {
  public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;
    void on_enable() override;
};

// A panel that brings an interstitial when shown and the banner back when hidden.
class PanelAds : public platform::Component {
  public:
    BannerPostion BigBannerPostion = BannerPostion::TopLeft;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
};

// The main menu's placement: the banner, and an interstitial on every showing after the
// first in a run.
class BackToMainMenuAd : public platform::Component {
  public:
    static inline bool isBack = false;
    void on_enable() override;
};

class SelectionSceneAds : public platform::Component {
  public:
    void on_enable() override;
};

class ShowSmartBanner : public platform::Component {
  public:
    void on_enable() override;
};

// An ad icon: asked for while its object is shown.
class PlexmorIconAd : public platform::Component {
  public:
    std::int32_t sceneIndex = 0;
    void on_enable() override { show_icon(); }
    void on_disable() override { hide_icon(); }
    // What showing and hiding the icon do; other placements run them on it directly.
    void show_icon();
    void hide_icon();
};

class PlexmorNativeAd : public platform::Component {
  public:
    std::int32_t sceneIndex = 0;
    void on_enable() override;
    void on_disable() override;
};

class MoreAppsAdIcon : public platform::Component {
  public:
    std::int32_t sceneIndex = 0;
    void on_enable() override;
    void on_disable() override;
};

// The privacy screen: no banner and no ad icon while it is shown.
class PrivacyPolicyAd : public platform::Component {
  public:
    void on_enable() override;
    void on_disable() override;
};

// Binds the store's rating page to the button on its own object.
class RateUS : public platform::Component {
  public:
    platform::Ref<platform::Button> RateUSButton;
    void start() override;
};

// Binds the publisher's page of games to the button on its own object.
class MoreGames : public platform::Component {
  public:
    platform::Ref<platform::Button> MoreAppsButton;
    void start() override;
};

// The reward wheel's interstitial: its canvas and loading panel come up over everything for
// the three seconds around the request.
class MiniGamesAds : public platform::Component {
  public:
    platform::Ref<platform::GameObject> loadingPanal;
    static constexpr int kBelowOrder = -1;
    static constexpr int kAboveOrder = 100;

    void start() override;
    void ShowInterstitial();

  private:
    platform::Sequence CoverAndShow();
    void set_order(int order);
    void show_panel(bool shown);
};

// Put back as the program starts, for every new run.
inline const bool placements_run_start = platform::keep_run_start(BackToMainMenuAd::isBack);

}  // namespace rr
