#pragma once
// A test engine with the scripted ad SDKs installed, a manual UTC clock, the build's ad
// identifiers, and the run-wide ad statics as a run starts.

#include "ads/app_open_ad_manager.hpp"
#include "ads/placements.hpp"
#include "ads/plexmor_ads.hpp"
#include "ads/tarvel_ads_manager.hpp"
#include "mission/game_manager.hpp"
#include "services/ads/scripted_sdks.hpp"
#include "scenes/ad_objects.hpp"
#include "state/run_state.hpp"
#include "support/engine_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::testing {

inline constexpr char kAppKey[] = "5eed1e55";
inline constexpr char kBannerUnit[] = "ca-app-pub-0000000000000000/1000000001";
inline constexpr char kAppOpenUnit[] = "ca-app-pub-0000000000000000/1000000004";
// The first line of GAME_MANAGER::ShowCP when it opens the cross-promotion dialogue.
inline constexpr char kCrossPromotionLine[] = "CPD!!!!!!!!!";

inline void reset_ad_statics() {
    TarvelAdsManager::instance.reset();
    TarvelAdsManager::appKey.clear();
    AppOpenAdManager::shouldShowOnLoad = false;
    AppOpenAdManager::shouldShowOpenAd = true;
    AppOpenAdManager::anyShowing = false;
    AppOpenAdManager::show = false;
    PlexmorAds::reset_registration();
    BackToMainMenuAd::isBack = false;
    GameConstant::showCPTrigger = false;
    GAME_MANAGER::once = false;
}

// The engine and its SDKs; a test may make more than one.
class AdsWorld {
  public:
    AdsWorld()
        : mediation(std::make_shared<platform::ads::ScriptedMediationSdk>()),
          banner(std::make_shared<platform::ads::ScriptedBannerSdk>()) {
        reset_ad_statics();
        auto clock = std::make_unique<platform::ManualUtcClock>();
        utc = clock.get();
        t->set_utc_clock(std::move(clock));
        t->build_settings().ad_ids = {
            {"mediation_app_key", kAppKey}, {"banner", kBannerUnit}, {"app_open", kAppOpenUnit}};
        t->build_settings().rate_us_url = "https://store.example/rate";
        t->build_settings().more_games_url = "https://store.example/more";
        platform::ads::install_ad_sdks(t.engine(), mediation, banner);
    }
    ~AdsWorld() { reset_ad_statics(); }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;

    // A scene with the ad managers of the first scene, the facade, and what `more` adds.
    platform::Scene& ads_scene(std::function<void(platform::Scene&)> more = {},
                               bool with_facade = true) {
        return t.scene_with([more, with_facade](platform::Scene& s) {
            scenes::place_ad_managers(s);
            if (with_facade) scenes::place_ad_facade(s);
            if (more) more(s);
        });
    }

    TarvelAdsManager& manager() {
        if (!TarvelAdsManager::instance) throw std::runtime_error("no ad manager");
        return *TarvelAdsManager::instance;
    }
    AppOpenAdManager& app_open() {
        auto* m = t->find_object_of_type<AppOpenAdManager>();
        if (!m) throw std::runtime_error("no app-open ad manager");
        return *m;
    }
    platform::GameObject& object(std::string_view name) {
        platform::GameObject* found = nullptr;
        for (auto* s : t->loaded_scenes())
            s->for_each_object([&](platform::GameObject& o) {
                if (!found && o.name() == name) found = &o;
            });
        if (!found) throw std::runtime_error("no object " + std::string(name));
        return *found;
    }
    bool shown(std::string_view name) { return object(name).active_in_hierarchy(); }

    // The log since the mark, one text a line, errors marked "error: ".
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (auto& l : t.log().since_mark())
            out.push_back((l.level == platform::LogLevel::Error ? "error: " : "") + l.text);
        return out;
    }
    // The SDK calls since `from`.
    std::vector<std::string> calls_since(std::size_t from) {
        return {mediation->calls.begin() + static_cast<std::ptrdiff_t>(from),
                mediation->calls.end()};
    }

    TestEngine t;
    platform::ManualUtcClock* utc = nullptr;
    std::shared_ptr<platform::ads::ScriptedMediationSdk> mediation;
    std::shared_ptr<platform::ads::ScriptedBannerSdk> banner;
};

class AdsTest : public ::testing::Test, public AdsWorld {};

}  // namespace rr::testing
