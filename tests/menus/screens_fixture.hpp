#pragma once
// The menu screens on their real builders, over the scripted ad SDKs (nothing is ready
// until a test says so) and a remote configuration whose values the test sets; every read
// of a value lands in the log as "remote NAME".

#include "ads/ads_fixture.hpp"
#include "menus/gun_selection.hpp"
#include "menus_fixture.hpp"
#include "services/ads/scripted_sdks.hpp"
#include "services/cloud/cloud_services.hpp"
#include "scenes/build_list.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr::testing {

// Holds the values the test gives it, active at once; everything else completes at once
// and changes nothing.
class SetRemoteConfig : public platform::RemoteConfig {
  public:
    std::map<std::string, std::string, std::less<>> values;

    void apply_settings(platform::RemoteConfigSettings, std::function<void()> done) override {
        done();
    }
    platform::RemoteConfigSettings settings() const override { return {}; }
    void set_defaults(platform::RemoteDefaults, std::function<void()> done) override { done(); }
    void fetch(std::chrono::hours, std::function<void(platform::TaskOutcome)> done) override {
        done(platform::TaskOutcome::Completed);
    }
    void fetch_and_activate(std::function<void(platform::TaskOutcome, bool)> done) override {
        done(platform::TaskOutcome::Completed, false);
    }
    void activate(std::function<void(bool)> done) override { done(false); }
    platform::FetchInfo info() const override { return {}; }
    platform::RemoteConfigValue value(std::string_view name) const override {
        platform::game_log().info("remote " + std::string(name));
        auto it = values.find(name);
        if (it == values.end()) return {};
        return {it->second, platform::RemoteValueSource::Remote};
    }
};

class MenuScreens : public ScreenTest {
  protected:
    MenuScreens()
        : ScreenTest(scenes::game_build_list()),
          mediation(std::make_shared<platform::ads::ScriptedMediationSdk>()),
          banner(std::make_shared<platform::ads::ScriptedBannerSdk>()) {
        reset_ad_statics();
        menus::GunSelection::activeObjectIdx = 0;
        menus::GunSelection::last_owned = 0;
        platform::ads::install_ad_sdks(t.engine(), mediation, banner);
        auto config = std::make_unique<SetRemoteConfig>();
        remote = config.get();
        platform::cloud_services(t.engine()).remote_config = std::move(config);
        t->build_settings().rate_us_url = "https://store.example/rate";
        t->build_settings().more_games_url = "https://store.example/more";
        t->build_settings().privacy_policy_url = "https://robotrescue.example/privacy-policy";
    }
    ~MenuScreens() override {
        menus::GunSelection::activeObjectIdx = 0;
        menus::GunSelection::last_owned = 0;
        reset_ad_statics();
    }

    // The game from its first scene, which brings the ad managers that live on across
    // scenes.
    void start_game() { t.load("Splash"); }

    std::string scene() { return t->active_scene() ? t->active_scene()->name() : ""; }
    platform::Button& button(std::string_view path) {
        return *at(path).get_component<platform::Button>();
    }
    // Index of the first log line holding `sub`, or -1.
    long line_of(std::string_view sub) {
        const auto& lines = t.log().lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(sub) != std::string::npos) return static_cast<long>(i);
        return -1;
    }

    SetRemoteConfig* remote = nullptr;  // owned by the engine's cloud services
    std::shared_ptr<platform::ads::ScriptedMediationSdk> mediation;
    std::shared_ptr<platform::ads::ScriptedBannerSdk> banner;
};

}  // namespace rr::testing
