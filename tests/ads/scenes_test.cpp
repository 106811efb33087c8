// The ads on the game's own scenes: the managers of the first scene, the panel ads of the
// mission and their way to the cross-promotion dialogue, and a rewarded video watched to
// its end on the house network.

#include "ads_fixture.hpp"

#include "mission/mission_fixture.hpp"
#include "services/ads/house_ads.hpp"

namespace rr {
namespace {

using platform::ads::MediationEvent;
using ::testing::ElementsAre;

class GameScenes : public testing::AdsTest {
  protected:
    GameScenes() { t->set_build_list(testing::mission_build_list()); }
    int count_in_loaded_scenes(const char* name) {
        int n = 0;
        for (auto* s : t->loaded_scenes())
            s->for_each_object([&](platform::GameObject& o) { n += o.name() == name; });
        return n;
    }
};

TEST_F(GameScenes, TheFirstSceneStartsBothManagersKeepsThemAndHidesTheCoverForTheBanner) {
    t.load("Splash");
    for (const char* name : {"TarvelAdsManager", "AppOpenAdManager"})
        EXPECT_EQ(&object(name).scene(), &t->persistent_scene()) << name;
    EXPECT_FALSE(shown("blackScreen"));
    EXPECT_EQ(banner->views.size(), 1u);  // the banner asked for by the splash
    EXPECT_EQ(banner->app_open_loads.size(), 1u);
    EXPECT_EQ(manager().AdsKey, testing::kAppKey);
    EXPECT_EQ(manager().bannerAdUnitId, testing::kBannerUnit);
    EXPECT_EQ(app_open().AD_UNIT_ID, testing::kAppOpenUnit);
    EXPECT_TRUE(PlexmorAds::Instance());
    EXPECT_TRUE(t.logged("HideBanner"));  // the privacy panel is up

    // The first scene once more: its mediation manager goes, its app-open manager stays.
    t.load("Splash");
    t.frame();
    EXPECT_EQ(count_in_loaded_scenes("TarvelAdsManager"), 1);
    EXPECT_EQ(count_in_loaded_scenes("AppOpenAdManager"), 2);
    EXPECT_EQ(mediation->count("initialize 5eed1e55 interstitial"), 1u);
    EXPECT_EQ(banner->app_open_loads.size(), 2u);
}

TEST_F(GameScenes, MissionPanelsBringInterstitialsAndOnlyThoseAfterAnOutcomeOpenTheCrossPromotion) {
    t.load("Splash");
    t->prefs().set_int("Mode", 1);
    t->prefs().set_int("Clevels", 0);
    t.load("GamePlay");
    ASSERT_TRUE(PlexmorAds::Instance());

    // Paused: an interstitial, and the banner when the panel goes.
    mediation->interstitial_ready = true;
    std::size_t calls = mediation->calls.size();
    GAME_MANAGER::instance->OnButtunClick("PAUSE");
    ASSERT_TRUE(shown("pausePanal"));
    EXPECT_THAT(calls_since(calls), ElementsAre("show_interstitial interstitial"));
    mediation->trigger(MediationEvent::InterstitialClosed);
    EXPECT_FALSE(t.logged(testing::kCrossPromotionLine));
    t.log().mark();
    GAME_MANAGER::instance->OnButtunClick("RESUME");
    EXPECT_THAT(lines(), ::testing::Contains("ShowSmartBanner"));

    // The mission fails: its panel's interstitial closes into the cross-promotion dialogue.
    mediation->interstitial_ready = true;
    calls = mediation->calls.size();
    GAME_MANAGER::isGameFail = true;
    t.frame();
    ASSERT_TRUE(shown("GameFail"));
    EXPECT_TRUE(GameConstant::showCPTrigger);
    EXPECT_THAT(calls_since(calls), ElementsAre("show_interstitial interstitial"));
    mediation->trigger(MediationEvent::InterstitialClosed);
    EXPECT_EQ(t.log().count(testing::kCrossPromotionLine), 1u);
    EXPECT_TRUE(GAME_MANAGER::once);
    // ... and so does every later one, in any scene. The dialogue opens once a run, so the
    // run forgets it opened, to see the call.
    GAME_MANAGER::once = false;
    t.load("Splash");
    mediation->trigger(MediationEvent::InterstitialLoadFailed);
    EXPECT_EQ(t.log().count(testing::kCrossPromotionLine), 2u);
    EXPECT_TRUE(GAME_MANAGER::once);
}

// Our own creatives, one of each kind, with no pictures.
std::vector<platform::ads::HouseCreative> test_creatives() {
    using K = platform::ads::HouseAdKind;
    std::vector<platform::ads::HouseCreative> out;
    for (K k : {K::Interstitial, K::RewardedVideo, K::AppOpen, K::Banner})
        out.push_back(
            {platform::ads::house_ad_kind_name(k), k, "caption", "https://x.example", {}});
    return out;
}

TEST_F(GameScenes, ARewardedVideoWatchedToItsEndOnTheHouseNetworkPays300Coins) {
    auto net = platform::ads::HouseAdNetwork::install(t.engine(), test_creatives());
    t.load("Splash");
    t.run(1.1);
    ASSERT_EQ(net->full_screen_kind(), platform::ads::HouseAdKind::AppOpen);
    net->close();
    t.frames(2);
    ASSERT_TRUE(manager().isRewardedVideoAvailable());

    // Closed before its end: nothing paid.
    manager().showRewardedVideoAd();
    ASSERT_EQ(net->full_screen_kind(), platform::ads::HouseAdKind::RewardedVideo);
    net->close();
    t.frames(2);
    EXPECT_EQ(t->prefs().get_int("Coins", -1), -1);
    EXPECT_TRUE(t.logged("RewardedVideoAdClosedEvent()"));
    EXPECT_FALSE(manager().isRewardedVideoAvailable());  // no reload after a show

    manager().LoadRewardedVideo();
    t.run(1.1);
    manager().showRewardedVideoAd();
    net->finish();
    t.frames(2);
    EXPECT_EQ(t->prefs().get_int("Coins"), 300);
    EXPECT_EQ(net->full_screen_kind(), std::nullopt);
    EXPECT_TRUE(
        t.logged("TarvelAdsManager --> Callback: RewardedVideoAdRewardedEvent() placement: "
                 "rewardedvideo, reward: 300 coins"));
}

}  // namespace
}  // namespace rr
