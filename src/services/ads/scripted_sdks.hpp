#pragma once
// Scripted stand-ins for the two ad SDKs. Left alone, nothing is ever ready and nothing
// ever loads; a test fires every event, completion and callback on demand, and reads back
// the calls the game made.

#include "services/ads/banner_sdk.hpp"
#include "services/ads/mediation_sdk.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform::ads {

class ScriptedMediationSdk : public MediationSdk {
  public:
    // The calls so far, one text each: "initialize KEY UNIT...", "load_interstitial",
    // "show_interstitial PLACEMENT", "load_rewarded_video", "show_rewarded_video PLACEMENT",
    // "pause true|false".
    std::vector<std::string> calls;
    // What the SDK reports as loaded; a show uses it up.
    bool interstitial_ready = false;
    bool rewarded_video_available = false;
    bool paused = false;

    void initialize(const std::string& app_key, const std::vector<std::string>& units) override;
    void load_interstitial() override;
    bool is_interstitial_ready() const override { return interstitial_ready; }
    void show_interstitial(const std::string& placement) override;
    void load_rewarded_video() override;
    bool is_rewarded_video_available() const override { return rewarded_video_available; }
    void show_rewarded_video(const std::string& placement) override;
    void on_application_pause(bool paused) override;

    // Fires an event at the handlers, as the SDK would.
    void trigger(MediationEvent event, const AdEventArgs& args = {}) { fire(event, args); }
    std::size_t count(const std::string& call) const;
};

class ScriptedBannerView : public BannerView {
  public:
    ScriptedBannerView(std::string unit, AdSize s, AdPosition p)
        : unit_id(std::move(unit)), size(s), position(p) {}

    std::string unit_id;
    AdSize size;
    AdPosition position;
    int loads = 0;
    bool shown = false;  // visible once loaded, as a banner is, until hidden
    bool destroyed = false;

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override { destroyed = true; }

    void deliver_loaded();
    void deliver_failed(const AdError& error);
    std::optional<AdRequest> last_request;
};

class ScriptedAppOpenAd : public AppOpenAd {
  public:
    int shows = 0;
    void show() override { ++shows; }

    void open() { report_opened(); }
    void close() { report_closed(); }
    void fail_to_show(const AdError& error) { report_failed_to_show(error); }
    void pay(const AdValue& value) { report_paid(value); }
};

class ScriptedBannerSdk : public BannerSdk {
  public:
    struct AppOpenLoad {
        std::string unit_id;
        AdRequest request;
        AppOpenLoaded on_loaded;
        bool answered = false;
    };

    int initialize_calls = 0;
    std::vector<std::function<void()>> pending_initializations;
    std::vector<std::shared_ptr<ScriptedBannerView>> views;  // every view made, in order
    std::vector<AppOpenLoad> app_open_loads;                 // every load asked for, in order

    void initialize(std::function<void()> on_complete) override;
    std::shared_ptr<BannerView> create_banner_view(const std::string& unit_id, AdSize size,
                                                   AdPosition position) override;
    void load_app_open_ad(const std::string& unit_id, const AdRequest& request,
                          AppOpenLoaded on_loaded) override;

    // Runs the initialization completions asked for so far.
    void complete_initialization();
    // Answers the oldest unanswered app-open load with a new ad (returned), or fails it.
    // Null when no load is waiting.
    std::shared_ptr<ScriptedAppOpenAd> deliver_app_open_ad();
    bool fail_app_open_load(const AdError& error);
    std::size_t waiting_app_open_loads() const;

  private:
    AppOpenLoad* oldest_waiting();
};

}  // namespace rr::platform::ads
