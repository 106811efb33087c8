// The ad mediation manager over the scripted SDKs: its start-up, every event handler's
// line and effect, the banner requests, full-screen requests, the reward and the one
// manager per run.

#include "ads_fixture.hpp"

#include "state/run_state.hpp"

#include <limits>

namespace rr {
namespace {

using platform::ads::AdError;
using platform::ads::AdEventArgs;
using platform::ads::AdInfo;
using platform::ads::AdPlacement;
using platform::ads::MediationEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ManagerTest = testing::AdsTest;

// Shared start of most handler lines. The second rewarded show-failed handler writes "Callback:"
// with no space after it, so its expected lines are spelled out in full and not built from this.
constexpr char kCb[] = "TarvelAdsManager --> Callback: ";

TEST_F(ManagerTest, StartShowsTheCoverAttachesEveryHandlerInOrderAndStartsBothSdks) {
    ads_scene();
    EXPECT_TRUE(shown("blackScreen"));
    // The manager's object has to sit in the persistent scene, because it must outlive the scene
    // that placed it when another one loads.
    EXPECT_EQ(&object("TarvelAdsManager").scene(), &t->persistent_scene());
    EXPECT_EQ(TarvelAdsManager::appKey, testing::kAppKey);
    EXPECT_TRUE(t.logged(std::string("TarvelAdsManager --> Initializing the ad SDKs, app key: ") +
                         testing::kAppKey));
    using E = MediationEvent;
    // ElementsAre compares order as well as content, so moving one attachment fails here.
    // RewardedVideoShowFailed is listed twice because two separate handlers are attached to it,
    // and the next test expects a line from each of them, in this order.
    EXPECT_THAT(
        mediation->attach_order(),
        ElementsAre(E::InterstitialReady, E::InterstitialLoadFailed, E::InterstitialShowSucceeded,
                    E::InterstitialShowFailed, E::InterstitialClicked, E::InterstitialOpened,
                    E::InterstitialClosed, E::RewardedVideoOpened, E::RewardedVideoClosed,
                    E::RewardedVideoAvailable, E::RewardedVideoUnavailable,
                    E::RewardedVideoRewarded, E::RewardedVideoShowFailed,
                    E::RewardedVideoShowFailed, E::InitializationCompleted));
    // The mediation SDK is initialized once per ad unit, interstitial before rewarded video, and
    // each recorded call carries the app key followed by the unit.
    EXPECT_THAT(mediation->calls, ElementsAre("initialize 5eed1e55 interstitial",
                                              "initialize 5eed1e55 rewardedvideo"));
    EXPECT_EQ(banner->initialize_calls, 1);
    EXPECT_THAT(banner->views, IsEmpty());  // the banner waits for its SDK
}

// Runs one table of events through a single manager. The cases are not independent: the stored
// coins carry over from one to the next, so reordering or adding a reward case changes the totals
// expected after it.
TEST_F(ManagerTest, EveryEventHandlerLogsItsLineAndHasItsEffect) {
    ads_scene();
    AdEventArgs none;
    AdEventArgs error;
    error.error = AdError{509, "No ads to show"};
    // Copied from the error above, so this one set of arguments carries both an error and ad info.
    // The second show-failed handler prints the two parts joined by "___".
    AdEventArgs error_and_info = error;
    error_and_info.info = AdInfo{"house", "rewardedvideo", "coins"};
    AdEventArgs reward;
    reward.placement = AdPlacement{"rewardedvideo", "coins", 300};

    // One event with what it must cause. Lines and calls are compared as whole lists, so an empty
    // list asserts that nothing was logged or called. The coin figure is a running total and not
    // an increment: the first reward leaves 300, the second 600. That second reward comes with no
    // placement and still pays 300, so the payment does not depend on the placement being present.
    // args points at the locals above, which outlive the table.
    struct Case {
        MediationEvent event;
        const AdEventArgs* args;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
        int coins_after;  // -1: "Coins" is not written
    };
    // The text form of the error built above: the message, then its code in brackets, so 509 with
    // "No ads to show" gives this string. With no error the handlers append nothing after "error:
    // ".
    const std::string no_ads = "No ads to show (code 509)";
    const std::string info_text = "network: house, unit: rewardedvideo, creative: coins";
    const Case cases[] = {
        {MediationEvent::InterstitialReady,
         &none,
         {std::string(kCb) + "InterstitialAdReadyEvent()"},
         {},
         -1},
        {MediationEvent::InterstitialLoadFailed,
         &error,
         {std::string(kCb) + "InterstitialAdLoadFailedEvent()"},
         {},
         -1},
        {MediationEvent::InterstitialShowSucceeded,
         &none,
         {std::string(kCb) + "InterstitialAdShowSucceededEvent()"},
         {},
         -1},
        {MediationEvent::InterstitialShowFailed,
         &error,
         {std::string(kCb) + "InterstitialAdShowFailedEvent() error: " + no_ads},
         {},
         -1},
        {MediationEvent::InterstitialShowFailed,
         &none,
         {std::string(kCb) + "InterstitialAdShowFailedEvent() error: "},
         {},
         -1},
        {MediationEvent::InterstitialClicked,
         &none,
         {std::string(kCb) + "InterstitialAdClickedEvent()"},
         {},
         -1},
        {MediationEvent::InterstitialOpened,
         &none,
         {std::string(kCb) + "InterstitialAdOpenedEvent()"},
         {},
         -1},
        {MediationEvent::InterstitialClosed,
         &none,
         {std::string(kCb) + "InterstitialAdClosedEvent()"},
         {"load_interstitial"},
         -1},
        {MediationEvent::RewardedVideoOpened,
         &none,
         {std::string(kCb) + "RewardedVideoAdOpenedEvent()"},
         {},
         -1},
        {MediationEvent::RewardedVideoClosed,
         &none,
         {std::string(kCb) + "RewardedVideoAdClosedEvent()"},
         {},
         -1},
        {MediationEvent::RewardedVideoAvailable,
         &none,
         {std::string(kCb) + "RewardedVideoAvailabilityChangedEvent() available: true"},
         {},
         -1},
        {MediationEvent::RewardedVideoUnavailable,
         &none,
         {std::string(kCb) + "RewardedVideoAvailabilityChangedEvent() available: false"},
         {},
         -1},
        {MediationEvent::RewardedVideoRewarded,
         &reward,
         {std::string(kCb) + "RewardedVideoAdRewardedEvent() placement: rewardedvideo, reward: "
                             "300 coins"},
         {},
         300},
        {MediationEvent::RewardedVideoRewarded,
         &none,
         {std::string(kCb) + "RewardedVideoAdRewardedEvent() placement: "},
         {},
         600},
        // Two handlers, in the order they were attached.
        {MediationEvent::RewardedVideoShowFailed,
         &error_and_info,
         {std::string(kCb) + "RewardedVideoAdShowFailedEvent() error: " + no_ads,
          "TarvelAdsManager --> Callback:ReardedVideoOnAdShowFailedEvent " + no_ads + "___" +
              info_text},
         {},
         -1},
        {MediationEvent::RewardedVideoShowFailed,
         &none,
         {std::string(kCb) + "RewardedVideoAdShowFailedEvent() error: ",
          "TarvelAdsManager --> Callback:ReardedVideoOnAdShowFailedEvent ___"},
         {},
         -1},
        {MediationEvent::InitializationCompleted,
         &none,
         {},
         {"load_interstitial", "load_rewarded_video"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ads::mediation_event_name(c.event));
        t.log().mark();
        // Remembers how many SDK calls exist already, so that calls_since() returns just the ones
        // this event causes. Without it the two initializations would show up in the first case.
        const std::size_t calls = mediation->calls.size();
        // The fallback of -1 differs from every total in the table, so a missing key can be told
        // from a stored zero. A handler that wrote 0 coins where nothing was stored would change
        // the reading from -1 to 0 and fail.
        const auto coins_before = t->prefs().get_int("Coins", -1);
        mediation->trigger(c.event, *c.args);
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(calls_since(calls), c.calls);
        EXPECT_EQ(t->prefs().get_int("Coins", -1),
                  c.coins_after < 0 ? coins_before : c.coins_after);
    }
    EXPECT_FALSE(t.logged(testing::kCrossPromotionLine));  // no mission has ended
}

// Two flags decide the outcome: showCPTrigger must be set before either event asks, and
// GAME_MANAGER::once must still be false for the opener to run. The test walks through trigger
// off, trigger on with once cleared, and trigger on with once already set.
TEST_F(ManagerTest, InterstitialCloseAndLoadFailureAskForCrossPromotionOnceAMissionHasEnded) {
    ads_scene();
    // Before: neither asks.
    for (auto e : {MediationEvent::InterstitialClosed, MediationEvent::InterstitialLoadFailed})
        mediation->trigger(e);
    EXPECT_FALSE(t.logged(testing::kCrossPromotionLine));
    EXPECT_FALSE(GAME_MANAGER::once);

    GameConstant::showCPTrigger = true;
    // Taken once before the whole batch of three events, so the check after the loop sees their
    // calls together: two closes give two loads and the failed load in between adds none.
    const std::size_t calls = mediation->calls.size();
    // The close logs first and loads the next; the failed load asks first and loads nothing.
    // The opener's lines here: it asks, finds no dialogue in this scene, and is done.
    const std::vector<std::string> opener = {
        testing::kCrossPromotionLine,
        "error: GAME_MANAGER: there is no cross-promotion dialogue to show", "CPD0000000"};
    const std::string closed = std::string(kCb) + "InterstitialAdClosedEvent()";
    const std::string failed = std::string(kCb) + "InterstitialAdLoadFailedEvent()";
    // The same lines in two orders. A close gives its own line followed by the three opener lines;
    // a failed load gives the three opener lines followed by its own. Each list therefore has four
    // entries.
    std::vector<std::string> after_close = {closed}, after_failure = opener;
    after_close.insert(after_close.end(), opener.begin(), opener.end());
    after_failure.push_back(failed);
    const std::pair<MediationEvent, std::vector<std::string>> cases[] = {
        {MediationEvent::InterstitialClosed, after_close},
        {MediationEvent::InterstitialLoadFailed, after_failure},
        {MediationEvent::InterstitialClosed, after_close},
    };
    for (const auto& [event, want] : cases) {
        SCOPED_TRACE(platform::ads::mediation_event_name(event));
        GAME_MANAGER::once = false;  // the dialogue opens once a run: see every call
        t.log().mark();
        mediation->trigger(event);
        EXPECT_EQ(lines(), want);
        // The flag is set even though no dialogue was found, so an attempt that shows nothing
        // still uses up the run's one opening.
        EXPECT_TRUE(GAME_MANAGER::once);
    }
    EXPECT_THAT(calls_since(calls), ElementsAre("load_interstitial", "load_interstitial"));
    // Nothing else asks: an interstitial that fails to show, or one that opens.
    for (auto e : {MediationEvent::InterstitialShowFailed, MediationEvent::InterstitialOpened,
                   MediationEvent::InterstitialShowSucceeded}) {
        // These events write lines of their own, so the search below is for the cross-promotion
        // line alone, starting from the mark. The trigger is still on and once is cleared again
        // each time, so neither flag can be what keeps the opener quiet.
        SCOPED_TRACE(platform::ads::mediation_event_name(e));
        GAME_MANAGER::once = false;
        t.log().mark();
        mediation->trigger(e);
        EXPECT_FALSE(t.log().contains(testing::kCrossPromotionLine, t.log().mark_index()));
        EXPECT_FALSE(GAME_MANAGER::once);
    }
    // Set by hand because the loop above left it false. With the trigger still on, this flag alone
    // has to hold the opener back, and the close logs just its own line.
    GAME_MANAGER::once = true;
    // Once it has opened, later calls open nothing.
    t.log().mark();
    mediation->trigger(MediationEvent::InterstitialClosed);
    EXPECT_THAT(lines(), ElementsAre(closed));
}

// Follows the banner SDK's completion callback through to its effects: a copy of the cover in the
// active scene, one banner view with its request, then the view's own failed and loaded callbacks,
// and last the copy's removal with its scene.
TEST_F(ManagerTest, BannerSdkStartCopiesTheCoverIntoTheCurrentSceneAndRequestsTheBanner) {
    platform::BuildList list;
    list.add("First", [](platform::Scene& s) { scenes::place_ad_managers(s); });
    list.add("Next", [](platform::Scene& s) { s.create("Other"); });
    t->set_build_list(std::move(list));
    t.load("First");
    banner->complete_initialization();

    // The copy is a root of the current scene, shown as the cover is.
    platform::GameObject* copy = nullptr;
    // Only the active scene's roots are searched, so a match proves both that the copy exists and
    // that it was placed in that scene with no parent.
    for (auto& r : t->active_scene()->roots())
        if (r->name() == "blackScreen") copy = r.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->active_in_hierarchy());
    ASSERT_NE(copy->get_component<platform::Canvas>(), nullptr);
    EXPECT_EQ(copy->get_component<platform::Canvas>()->sorting_order, scenes::kBlackCoverOrder);
    EXPECT_EQ(copy->get_component<platform::Image>()->color, glm::vec4(0, 0, 0, 1));
    // A Ref tests false once its object is destroyed. The raw pointer would dangle after the next
    // load, so the check at the end has to go through this.
    platform::Ref<platform::GameObject> copy_ref(copy);

    // An assertion and not an expectation, because the next line indexes the list and would read
    // past its end if no view had been made.
    ASSERT_EQ(banner->views.size(), 1u);
    auto& view = *banner->views[0];
    EXPECT_EQ(view.unit_id, testing::kBannerUnit);
    EXPECT_EQ(view.size.width, platform::ads::AdSize::kFullWidth);
    EXPECT_EQ(view.size.orientation, platform::ads::AdOrientation::Landscape);
    EXPECT_EQ(view.position, platform::ads::AdPosition::Top);
    EXPECT_EQ(view.loads, 1);
    ASSERT_TRUE(view.last_request);
    EXPECT_EQ(view.last_request->keywords, "");

    t.log().mark();
    // The failure is delivered before the load, so the true that follows can only come from the
    // loaded callback. The same view takes both, without a new request in between.
    view.deliver_failed({3, "No fill"});
    EXPECT_FALSE(manager()._isBannerAvailable);
    view.deliver_loaded();
    EXPECT_TRUE(manager()._isBannerAvailable);
    EXPECT_THAT(lines(),
                ElementsAre("onBannerFailedNo fill", std::string(kCb) + "BannerAdLoadedEvent()"));

    // The copy goes with its scene; the cover itself stays.
    t.load("Next");
    EXPECT_FALSE(copy_ref);
    EXPECT_TRUE(shown("blackScreen"));
}

// Takes the banner through its states: pending, loaded, hidden, shown, destroyed and failed. A
// show reuses the view only when a banner is available; otherwise it makes a new view and starts
// loading it.
TEST_F(ManagerTest, ShowBannerBeforeALoadReplacesThePendingViewEachTime) {
    ads_scene();
    t.log().mark();
    for (int i = 0; i < 3; ++i) manager().showBannerAd();
    ASSERT_EQ(banner->views.size(), 3u);
    // Each new request destroys the view it replaces, so at most one is alive however often a show
    // is asked for. The scripted SDK keeps the destroyed ones in its list, which lets the test
    // look at them afterwards.
    EXPECT_TRUE(banner->views[0]->destroyed);
    EXPECT_TRUE(banner->views[1]->destroyed);
    EXPECT_FALSE(banner->views[2]->destroyed);
    EXPECT_EQ(banner->views[2]->loads, 1);
    EXPECT_THAT(lines(),
                ElementsAre("error: Requesting Banner Again", "error: Requesting Banner Again",
                            "error: Requesting Banner Again"));

    // Loaded: shown on request, hidden, shown again.
    auto& view = *banner->views[2];
    // The reference is to the view itself and not to its slot in the list, so it stays usable when
    // later requests make the list grow.
    view.deliver_loaded();
    manager().hideBannerAd();
    EXPECT_FALSE(view.shown);
    t.log().mark();
    manager().showBannerAd();
    EXPECT_TRUE(view.shown);
    EXPECT_THAT(lines(), ElementsAre("error: showBannerAd()"));
    // Still three: showing a loaded banner must not ask the SDK for another.
    EXPECT_EQ(banner->views.size(), 3u);

    // Destroyed: no banner, and the next request starts again.
    manager().destroyBannerAd();
    EXPECT_TRUE(view.destroyed);
    EXPECT_FALSE(manager()._isBannerAvailable);
    // The pointer is cleared along with the availability flag. The hide below then has no view to
    // act on, and the show after it takes the request path, making the fourth view.
    EXPECT_EQ(manager().bannerView, nullptr);
    manager().hideBannerAd();  // nothing to hide
    manager().showBannerAd();
    EXPECT_EQ(banner->views.size(), 4u);

    // A failed load also makes the next show ask again.
    banner->views[3]->deliver_failed({2, "Network error"});
    manager().showBannerAd();
    EXPECT_EQ(banner->views.size(), 5u);
    EXPECT_TRUE(banner->views[3]->destroyed);
}

TEST_F(ManagerTest, FullScreenRequestsShowWhatIsLoadedElseLoadAndClearTheAppOpenFlagOnlyWhenShown) {
    ads_scene();
    // Lets one loop body test both kinds of ad. request is a pointer to the manager's method, and
    // loaded points at the scripted SDK's own flag, so setting it there makes an ad ready for that
    // method.
    struct Case {
        const char* what;
        void (TarvelAdsManager::*request)();
        bool* loaded;
        std::string shown_call, load_call, dropped_line;
    };
    const Case cases[] = {
        {"interstitial", &TarvelAdsManager::showInterstitialAd, &mediation->interstitial_ready,
         "show_interstitial interstitial", "load_interstitial",
         "error: Ad not ready, loading again"},
        {"rewarded video", &TarvelAdsManager::showRewardedVideoAd,
         &mediation->rewarded_video_available, "show_rewarded_video rewardedvideo",
         "load_rewarded_video",
         "TarvelAdsManager --> showRewardedVideoAdBrisko() no rewarded available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One loaded, two requests: the first shows it, the second finds none and loads.
        *c.loaded = true;
        // Set to true before each of the two requests, so the value read after each one is due to
        // that request alone. The one that shows an ad must turn it off.
        AppOpenAdManager::shouldShowOpenAd = true;
        const std::size_t calls = mediation->calls.size();
        t.log().mark();
        (manager().*c.request)();
        EXPECT_FALSE(AppOpenAdManager::shouldShowOpenAd);
        AppOpenAdManager::shouldShowOpenAd = true;
        (manager().*c.request)();
        EXPECT_TRUE(AppOpenAdManager::shouldShowOpenAd);  // a dropped request leaves it
        // The SDK's ready flag is set once and the test never clears it, so the load in second
        // place shows that the first show used the ad up.
        EXPECT_THAT(calls_since(calls), ElementsAre(c.shown_call, c.load_call));
        // One line for two requests: the one that shows an ad logs nothing, and the one that finds
        // none logs its message.
        EXPECT_THAT(lines(), ElementsAre(c.dropped_line));
    }
    mediation->rewarded_video_available = true;
    EXPECT_TRUE(manager().isRewardedVideoAvailable());
    const std::size_t calls = mediation->calls.size();
    // An explicit load goes to the SDK even while a video is already available; unlike a show
    // request, it does not check first.
    manager().LoadRewardedVideo();
    EXPECT_THAT(calls_since(calls), ElementsAre("load_rewarded_video"));
}

// Replaces the settings store with one that records its traffic, so the test sees the order of
// writes and saves as well as the stored number. The store is put in before the scene loads.
TEST_F(ManagerTest, TheRewardAddsToTheStoredCoinsSavesThemAndWrapsLikeTheStoredValue) {
    // What reaches the device: each write, and each save after the writes before it.
    struct Device : platform::SettingsBackend {
        std::vector<std::string> calls;
        // Starts with nothing stored, so the coins come from the test's own set_int calls.
        std::vector<std::pair<std::string, platform::PrefValue>> load_all() override { return {}; }
        bool put(std::string_view key, const platform::PrefValue&) override {
            calls.push_back("put " + std::string(key));
            return true;
        }
        bool flush() override {
            calls.push_back("save");
            return true;
        }
    };
    auto device = std::make_unique<Device>();
    // Ownership moves into the settings store on the next line, so this plain pointer is kept to
    // read the recorded calls. It is valid for as long as the engine holds that store.
    Device* seen = device.get();
    t->set_settings_store(std::make_unique<platform::SettingsStore>(std::move(device)));
    ads_scene();
    t->prefs().set_int("Coins", 45);
    // Drops what the scene's start and the set_int above recorded, leaving the reward's own
    // traffic to compare.
    seen->calls.clear();
    mediation->trigger(MediationEvent::RewardedVideoRewarded);
    EXPECT_EQ(t->prefs().get_int("Coins"), 345);
    EXPECT_THAT(seen->calls, ::testing::ElementsAre("put Coins", "save"))
        << "a reward is made durable at once";
    // Near the top of the 32-bit range the sum wraps instead of overflowing.
    t->prefs().set_int("Coins", std::numeric_limits<std::int32_t>::max() - 100);
    mediation->trigger(MediationEvent::RewardedVideoRewarded);
    // From 2147483547, the first 100 coins reach the maximum, the next one wraps to the minimum
    // and the other 199 count up from there, giving -2147483449.
    EXPECT_EQ(t->prefs().get_int("Coins"), std::numeric_limits<std::int32_t>::min() + 199);
}

// The second scene places another manager while the first is still alive. The newcomer must hand
// over its key and then go, object and children included, without starting either SDK again.
TEST_F(ManagerTest, ASecondManagerRemovesItsObjectAndTheSdksStartOnce) {
    platform::BuildList list;
    list.add("First", [](platform::Scene& s) { scenes::place_ad_managers(s); });
    list.add("Again", [](platform::Scene& s) {
        scenes::place_ad_managers(s);
        // This build's copy carries another key: the second manager still takes it.
        s.roots().front()->get_component<TarvelAdsManager>()->AdsKey = "0ther";
        // A marker on the second manager's object. If just the component were removed, this child
        // would remain and the search below would find it.
        s.roots().front()->add_child("Child");
    });
    t->set_build_list(std::move(list));
    t.load("First");
    TarvelAdsManager* first = &manager();
    t.load("Again");
    // Runs a whole frame before counting, so that a removal put off until the end of the frame has
    // also taken place.
    t.frame();

    EXPECT_EQ(&manager(), first);
    EXPECT_EQ(TarvelAdsManager::appKey, "0ther");
    int managers = 0;
    // Goes through every loaded scene and not just the active one, since the surviving manager
    // lives in the persistent scene.
    for (auto* s : t->loaded_scenes())
        s->for_each_object([&](platform::GameObject& o) {
            if (o.get_component<TarvelAdsManager>()) ++managers;
            EXPECT_NE(o.name(), "Child");
        });
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(mediation->calls.size(), 2u);  // the two initializations of the first
    EXPECT_EQ(banner->initialize_calls, 1);
    EXPECT_EQ(t.log().count("TarvelAdsManager --> Initializing"), 1u);
}

TEST_F(ManagerTest, ApplicationPauseAndResumeReachTheMediationSdk) {
    ads_scene();
    t->send_application_pause(true);
    EXPECT_TRUE(mediation->paused);
    t->send_application_pause(false);
    EXPECT_FALSE(mediation->paused);
    // Skips the two initialize calls made at start-up. What is left must be one call per change,
    // in order, with no load or show added on resume.
    EXPECT_THAT(calls_since(2), ElementsAre("pause true", "pause false"));
}

}  // namespace
}  // namespace rr
