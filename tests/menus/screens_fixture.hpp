#pragma once
// The menu screens on their real builders, with the ads and remote values they ask for
// played by a recorder: every request lands in the log as "request NAME", and a rewarded
// video pays its 300 coins when the test says it was watched to the end.

#include "menus/gun_selection.hpp"
#include "menus/menu_services.hpp"
#include "menus_fixture.hpp"
#include "scenes/build_list.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace rr::testing {

class RecordingServices : public menus::MenuServices {
  public:
    bool play_interstitial = false;  // what the remote switch reads

    void RateUs() override { request("RateUs"); }
    void MoreApps() override { request("MoreApps"); }
    void showRewardedVideoAd() override { request("showRewardedVideoAd"); }
    bool remote_bool(std::string_view parameter) override {
        request(std::string(parameter));
        return play_interstitial;
    }
    // The video was watched to the end: the reward, paid and saved as the ad manager does.
    static void finish_video() {
        platform::prefs().set_int("Coins", platform::prefs().get_int("Coins", 0) + 300);
        platform::prefs().save();
    }

  private:
    static void request(const std::string& what) { platform::game_log().info("request " + what); }
};

struct WithServices {
    std::shared_ptr<RecordingServices> services = std::make_shared<RecordingServices>();
};

class MenuScreens : public WithServices, public ScreenTest {
  protected:
    MenuScreens() : ScreenTest(scenes::game_build_list(services)) {
        menus::GunSelection::activeObjectIdx = 0;
    }
    ~MenuScreens() override { menus::GunSelection::activeObjectIdx = 0; }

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
};

}  // namespace rr::testing
