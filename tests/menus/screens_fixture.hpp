#pragma once
// The menu screens on their real builders, over the scripted ad SDKs (nothing is ready
// until a test says so) and a remote switch the test sets; every read of the switch lands
// in the log as "remote NAME".

#include "ads/ads_fixture.hpp"
#include "menus/gun_selection.hpp"
#include "menus/remote_switches.hpp"
#include "menus_fixture.hpp"
#include "platform/ads/scripted_sdks.hpp"
#include "scenes/build_list.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace rr::testing {

class ScriptedSwitches : public menus::RemoteSwitches {
  public:
    bool play_interstitial = false;
    bool get(std::string_view parameter) override {
        platform::game_log().info("remote " + std::string(parameter));
        return play_interstitial;
    }
};

struct WithSwitches {
    std::shared_ptr<ScriptedSwitches> remote = std::make_shared<ScriptedSwitches>();
};

class MenuScreens : public WithSwitches, public ScreenTest {
  protected:
    MenuScreens()
        : ScreenTest(scenes::game_build_list(remote)),
          mediation(std::make_shared<platform::ads::ScriptedMediationSdk>()),
          banner(std::make_shared<platform::ads::ScriptedBannerSdk>()) {
        reset_ad_statics();
        menus::GunSelection::activeObjectIdx = 0;
        platform::ads::install_ad_sdks(t.engine(), mediation, banner);
        t->build_settings().rate_us_url = "https://store.example/rate";
        t->build_settings().more_games_url = "https://store.example/more";
        t->build_settings().privacy_policy_url = "https://robotrescue.example/privacy-policy";
    }
    ~MenuScreens() override {
        menus::GunSelection::activeObjectIdx = 0;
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

    std::shared_ptr<platform::ads::ScriptedMediationSdk> mediation;
    std::shared_ptr<platform::ads::ScriptedBannerSdk> banner;
};

}  // namespace rr::testing
