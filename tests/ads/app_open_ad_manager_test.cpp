// App-open ads over the scripted banner SDK: shown at start-up, closed in the next frame,
// the next one loaded ahead, shown on returns to the game within four hours, and skipped
// on the return from an interstitial or rewarded video.

#include "ads_fixture.hpp"

namespace rr {
namespace {

using platform::ads::ScriptedAppOpenAd;
using ::testing::ElementsAre;

class AppOpenTest : public testing::AdsTest {
  protected:
    std::shared_ptr<ScriptedAppOpenAd> first_ad;

    // Start-up with the first ad loaded, shown and on screen.
    void start_with_ad_on_screen() {
        ads_scene();
        first_ad = banner->deliver_app_open_ad();
        ASSERT_TRUE(first_ad);
        first_ad->open();
    }
    // ... then closed, and the next one loaded (not shown).
    std::shared_ptr<ScriptedAppOpenAd> start_with_next_ad_loaded() {
        start_with_ad_on_screen();
        first_ad->close();
        t.frame();
        return banner->deliver_app_open_ad();
    }
    void come_back() {
        t->send_application_pause(true);
        t->send_application_pause(false);
    }
    // The start-up scene loaded twice, after its first ad was shown and closed: two
    // managers, the first one loading its next ad and the second its first.
    std::vector<AppOpenAdManager*> two_managers() {
        platform::BuildList list;
        list.add("First", [](platform::Scene& s) { scenes::place_ad_managers(s); });
        t->set_build_list(std::move(list));
        t.load("First");
        auto a = banner->deliver_app_open_ad();
        a->open();
        a->close();
        t.frame();
        t.load("First");
        return t->find_objects_of_type<AppOpenAdManager>();
    }
};

TEST_F(AppOpenTest, AtStartUpTheFirstLoadedAdShowsAtOnceOverTheLoadingCover) {
    ads_scene();
    EXPECT_EQ(&object("AppOpenAdManager").scene(), &t->persistent_scene());
    ASSERT_EQ(banner->app_open_loads.size(), 1u);
    EXPECT_EQ(banner->app_open_loads[0].unit_id, testing::kAppOpenUnit);
    EXPECT_EQ(banner->app_open_loads[0].request.keywords, "");
    EXPECT_FALSE(shown("LoadingScreen"));

    t.log().mark();
    utc->advance(7);  // the load takes its time: the ad's age counts from its arrival
    auto ad = banner->deliver_app_open_ad();
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(shown("LoadingScreen"));
    EXPECT_FALSE(app_open().isShowingAd);  // until the ad says it is on screen
    EXPECT_EQ(app_open().loadTime, utc->unix_seconds());
    ad->open();
    ad->pay({"USD", 1500});
    EXPECT_TRUE(app_open().isShowingAd);
    EXPECT_THAT(lines(), ElementsAre("AppOpenAdManager: Ad loaded",
                                     "AppOpenAdManager: Displayed app open ad",
                                     "AppOpenAdManager: Received paid event. (currency: USD, "
                                     "value: 1500"));
}

TEST_F(AppOpenTest, TheCloseIsHandledInTheNextFrameAndTheNextAdLoadsWithoutShowing) {
    start_with_ad_on_screen();
    int dismissed = 0;
    app_open().adDismissEvent = [&] { ++dismissed; };
    t.log().mark();
    first_ad->close();
    // The SDK's notice only sets the flag.
    EXPECT_TRUE(AppOpenAdManager::show);
    EXPECT_TRUE(shown("LoadingScreen"));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(banner->app_open_loads.size(), 1u);

    t.frame();
    EXPECT_FALSE(AppOpenAdManager::show);
    EXPECT_THAT(lines(), ElementsAre("AppOpenAdManager: Closed app open ad"));
    EXPECT_FALSE(shown("LoadingScreen"));
    EXPECT_FALSE(app_open().isShowingAd);
    EXPECT_EQ(app_open().ad, nullptr);
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(banner->app_open_loads.size(), 2u);

    auto next = banner->deliver_app_open_ad();
    EXPECT_EQ(next->shows, 0);
    EXPECT_FALSE(shown("LoadingScreen"));
    EXPECT_TRUE(app_open().IsAdAvailable());
    t.frames(3);
    EXPECT_EQ(dismissed, 1);
}

struct ReturnCase {
    const char* what;
    void (*before)(AppOpenTest&);
    bool shown;
};

class AppOpenReturn : public AppOpenTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(AppOpenReturn, AReturnToTheGameShowsTheLoadedAdOnlyWhenItShould) {
    const ReturnCase& c = GetParam();
    auto ad = start_with_next_ad_loaded();
    ASSERT_TRUE(ad);
    c.before(*this);
    t.log().mark();
    come_back();
    EXPECT_THAT(lines(), ::testing::Contains("AdsPlugin: OnApplicationPause: True"));
    EXPECT_THAT(lines(), ::testing::Contains("AdsPlugin: OnApplicationResume"));
    EXPECT_EQ(ad->shows, c.shown ? 1 : 0);
    EXPECT_EQ(shown("LoadingScreen"), c.shown);
    // Set again for the next return, whether it showed or not.
    EXPECT_TRUE(AppOpenAdManager::shouldShowOpenAd);
    // No new load replaces the ad kept, stale or not.
    EXPECT_EQ(banner->waiting_app_open_loads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, AppOpenReturn,
    ::testing::Values(ReturnCase{"plain", [](AppOpenTest&) {}, true},
                      ReturnCase{"after_an_interstitial",
                                 [](AppOpenTest& f) {
                                     f.mediation->interstitial_ready = true;
                                     f.manager().showInterstitialAd();
                                 },
                                 false},
                      ReturnCase{"after_a_rewarded_video",
                                 [](AppOpenTest& f) {
                                     f.mediation->rewarded_video_available = true;
                                     f.manager().showRewardedVideoAd();
                                 },
                                 false},
                      ReturnCase{"an_interstitial_asked_for_but_not_ready",
                                 [](AppOpenTest& f) { f.manager().showInterstitialAd(); }, true},
                      ReturnCase{"loaded_four_hours_less_a_second_ago",
                                 [](AppOpenTest& f) { f.utc->advance(4 * 3600 - 1); }, true},
                      ReturnCase{"loaded_four_hours_ago",
                                 [](AppOpenTest& f) { f.utc->advance(4 * 3600); }, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AppOpenTest, AfterAnInterstitialTheNextReturnShowsTheAd) {
    auto ad = start_with_next_ad_loaded();
    mediation->interstitial_ready = true;
    manager().showInterstitialAd();
    come_back();
    EXPECT_EQ(ad->shows, 0);
    come_back();
    EXPECT_EQ(ad->shows, 1);
}

TEST_F(AppOpenTest, AReturnWhileTheAdIsOnScreenStartsNoSecondOne) {
    start_with_ad_on_screen();
    come_back();
    EXPECT_EQ(first_ad->shows, 1);
    EXPECT_EQ(banner->app_open_loads.size(), 1u);
}

TEST_F(AppOpenTest, AStaleAdIsNeverShownAndNothingReplacesIt) {
    auto stale = start_with_next_ad_loaded();
    utc->advance(5 * 3600);
    for (int i = 0; i < 3; ++i) come_back();
    t.frames(5);
    EXPECT_EQ(stale->shows, 0);
    EXPECT_EQ(banner->app_open_loads.size(), 2u);
}

TEST_F(AppOpenTest, AFailedLoadAtStartUpLeavesTheRunWithoutAppOpenAds) {
    ads_scene();
    t.log().mark();
    ASSERT_TRUE(banner->fail_app_open_load({3, "No fill"}));
    EXPECT_THAT(lines(), ElementsAre("AppOpenAdManager: Failed to load the ad. (reason: No fill)"));
    t.frames(5);
    for (int i = 0; i < 3; ++i) come_back();
    EXPECT_EQ(banner->app_open_loads.size(), 1u);
    EXPECT_FALSE(app_open().IsAdAvailable());
    EXPECT_FALSE(shown("LoadingScreen"));
}

TEST_F(AppOpenTest, LoadAdRefusesToReplaceAUsableAdAndToRunWithoutAUnit) {
    start_with_next_ad_loaded();
    const std::size_t loads = banner->app_open_loads.size();
    const char* refused =
        "AppOpenAd_LoadAd(): There is an issue with adAlreadyAvailabe, Hide Ad or Ad Id is empty";
    t.log().mark();
    app_open().LoadAd(true);
    app_open().AD_UNIT_ID.clear();
    app_open().ad.reset();
    app_open().LoadAd(true);
    EXPECT_THAT(lines(), ElementsAre(refused, refused));
    EXPECT_EQ(banner->app_open_loads.size(), loads);
}

TEST_F(AppOpenTest, AFailureToShowDropsTheCoverAndTheAdAndLoadsAgain) {
    ads_scene();
    auto ad = banner->deliver_app_open_ad();
    ASSERT_TRUE(shown("LoadingScreen"));
    t.log().mark();
    ad->fail_to_show({4, "The ad has already been shown"});
    EXPECT_THAT(lines(), ElementsAre("AppOpenAdManager: Failed to present the ad (reason: The ad "
                                     "has already been shown (code 4))"));
    EXPECT_FALSE(shown("LoadingScreen"));
    EXPECT_EQ(app_open().ad, nullptr);
    EXPECT_EQ(banner->waiting_app_open_loads(), 1u);
    // The new load does not show at once.
    auto next = banner->deliver_app_open_ad();
    EXPECT_EQ(next->shows, 0);
}

TEST_F(AppOpenTest, EveryCreationOfItsObjectMakesAnotherManagerThatLoadsOnItsOwn) {
    auto managers = two_managers();
    ASSERT_EQ(managers.size(), 2u);
    EXPECT_EQ(banner->waiting_app_open_loads(), 2u);
    auto b = banner->deliver_app_open_ad();
    auto c = banner->deliver_app_open_ad();
    EXPECT_TRUE(managers[0]->IsAdAvailable());
    EXPECT_TRUE(managers[1]->IsAdAvailable());
    // The show-on-load flag is shared: the load that completes first after the new
    // manager asked takes it, whichever manager it belongs to.
    EXPECT_EQ(b->shows, 1);
    EXPECT_EQ(c->shows, 0);
}

TEST_F(AppOpenTest, TheManagerWhoseAdClosedTakesItsCoverDown) {
    auto managers = two_managers();
    ASSERT_EQ(managers.size(), 2u);
    ASSERT_TRUE(banner->fail_app_open_load({3, "No fill"}));  // the first manager's
    auto b = banner->deliver_app_open_ad();
    ASSERT_EQ(b->shows, 1);
    ASSERT_TRUE(managers[1]->LoadingScreen->active_self());
    b->open();
    b->close();
    t.frame();
    EXPECT_FALSE(managers[1]->LoadingScreen->active_self()) << "nothing would ever lift it";
    EXPECT_FALSE(managers[1]->isShowingAd);
    EXPECT_FALSE(managers[0]->LoadingScreen->active_self());
    EXPECT_FALSE(AppOpenAdManager::show);
}

// With two managers each holding an ad, one app-open ad comes per return: the resume that
// an ad's own close sends shows no other, and a return from outside shows one of the two.
TEST_F(AppOpenTest, OneAppOpenAdPerReturnWhateverTheNumberOfManagers) {
    auto managers = two_managers();
    auto b = banner->deliver_app_open_ad();  // the first manager's next ad
    auto c = banner->deliver_app_open_ad();  // the second manager's, shown on load
    ASSERT_EQ(b->shows + c->shows, 1);
    auto& shown = b->shows ? b : c;
    auto& other = b->shows ? c : b;
    shown->open();
    t->send_application_pause(true);  // the ad's screen sends the game to the background
    t.frame();
    shown->close();
    t->send_application_pause(false);  // ... and back when it closes
    t.frames(2);
    EXPECT_EQ(other->shows, 0) << "the close of one app-open ad brings no second";
    for (auto* m : managers) {
        EXPECT_FALSE(m->LoadingScreen->active_self());
    }
    come_back();
    EXPECT_EQ(other->shows, 1) << "a return from outside shows one";
    EXPECT_EQ(banner->waiting_app_open_loads(), 1u) << "the closed one's manager loads its next";
}

}  // namespace
}  // namespace rr
