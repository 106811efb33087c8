// The ad facade: finding it, one per scene, every operation with and without a live
// manager, its error guard, and the native plug-in's callbacks by name.

#include "ads_fixture.hpp"

#include <stdexcept>

namespace rr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FacadeTest = testing::AdsTest;

TEST_F(FacadeTest, InstanceFindsTheActiveFacadeOfTheLoadedSceneAndForgetsItWithItsScene) {
    platform::BuildList list;
    list.add("With", [](platform::Scene& s) { scenes::place_ad_facade(s); });
    list.add("Without", [](platform::Scene& s) { s.create("Other"); });
    list.add("Hidden", [](platform::Scene& s) {
        scenes::place_ad_facade(s);
        // Relies on place_ad_facade having just added the facade as the scene's last root object.
        s.roots().back()->set_active(false);
    });
    t->set_build_list(std::move(list));
    t.load("Without");
    EXPECT_FALSE(PlexmorAds::Instance());
    t.load("With");
    PlexmorAds* found = t->find("PlexmorAds")->get_component<PlexmorAds>();
    // Clearing the cached reference forces Instance() to search the scene. The checks below show
    // that it finds the same component and stores it again.
    PlexmorAds::_instance.reset();
    EXPECT_EQ(PlexmorAds::Instance().get(), found);
    EXPECT_EQ(PlexmorAds::_instance.get(), found);
    // Leaving the scene must also drop the cached reference; otherwise Instance() would still hand
    // out the facade of the scene before.
    t.load("Without");
    EXPECT_FALSE(PlexmorAds::Instance());
    // The object exists here but is inactive, and the search must pass over it.
    t.load("Hidden");
    EXPECT_FALSE(PlexmorAds::Instance());
}

TEST_F(FacadeTest, ASecondFacadeInASceneRemovesItsObjectAndTheFirstStartsItsPlugIn) {
    t.scene_with([](platform::Scene& s) {
        scenes::place_ad_facade(s);
        s.create("Second").add_component<PlexmorAds>();
    });
    // The whole object of the second facade goes, not just its component.
    EXPECT_EQ(t->find("Second"), nullptr);
    EXPECT_EQ(PlexmorAds::Instance().get(), t->find("PlexmorAds")->get_component<PlexmorAds>());
    // The exact list shows one initialization and one HideBanner, so the second facade never got
    // as far as starting the plug-in.
    EXPECT_THAT(lines(),
                ElementsAre("PlexmorAds: the native ad plug-in is initialized", "HideBanner"));
}

struct Operation {
    const char* name;
    // The second argument is for operations that take an object, such as ShowNativeAd; the others
    // ignore it.
    std::function<void(PlexmorAds&, platform::GameObject&)> call;
    // The difference between this list and the next is what the manager logs.
    // ShowBigBannerTopRight has nothing here because the facade itself logs nothing for it.
    std::vector<std::string> lines_alone;         // without a manager
    std::vector<std::string> lines_with_manager;  // the manager's lines follow the facade's
    // Only calls made during the operation, so the manager's initialize calls at start do not
    // appear.
    std::vector<std::string> calls;               // of the mediation SDK, with a manager
    int banner_requests;                          // new banner views, with a manager
};

// The order of the rows matters at one point: RateUs stands before MoreApps, and the test compares
// the opened links in that order.
std::vector<Operation> operations() {
    using O = PlexmorAds;
    const std::vector<std::string> none;
    const std::string again = "error: Requesting Banner Again";
    return {
        {"initializeAds",
         [](O& f, auto&) { f.initializeAds(); },
         {"HideBanner"},
         {"HideBanner"},
         {},
         0},
        {"ShowSmartBanner",
         [](O& f, auto&) { f.ShowSmartBanner(); },
         {"ShowSmartBanner"},
         {"ShowSmartBanner", again},
         {},
         1},
        {"ShowBigBannerTopLeft",
         [](O& f, auto&) { f.ShowBigBannerTopLeft(); },
         {"ShowBigBannerTopLeft"},
         {"ShowBigBannerTopLeft", again},
         {},
         1},
        {"ShowBigBannerTopRight",
         [](O& f, auto&) { f.ShowBigBannerTopRight(); },
         none,
         {again},
         {},
         1},
        {"HideBanner", [](O& f, auto&) { f.HideBanner(); }, {"HideBanner"}, {"HideBanner"}, {}, 0},
        {"ShowInterstitial",
         [](O& f, auto&) { f.ShowInterstitial(); },
         {"ShowInterstitial"},
         {"ShowInterstitial", "error: Ad not ready, loading again"},
         {"load_interstitial"},
         0},
        {"ShowNativeAd",
         [](O& f, auto& o) { f.ShowNativeAd(&o); },
         {"ShowNativeAd"},
         {"ShowNativeAd"},
         {},
         0},
        {"HideNativeAd",
         [](O& f, auto&) { f.HideNativeAd(); },
         {"HideNativeAd"},
         {"HideNativeAd"},
         {},
         0},
        {"ShowAdIcon",
         [](O& f, auto& o) { f.ShowAdIcon(&o); },
         {"ShowAdIcon"},
         {"ShowAdIcon"},
         {},
         0},
        {"HideAdIcon",
         [](O& f, auto& o) { f.HideAdIcon(&o); },
         {"HideAdIcon"},
         {"HideAdIcon"},
         {},
         0},
        {"MoreAppsShowAdIcon",
         [](O& f, auto& o) { f.MoreAppsShowAdIcon(&o, 3); },
         {"MoreAppsShowAdIcon"},
         {"MoreAppsShowAdIcon"},
         {},
         0},
        {"MoreAppsHideAdIcon",
         [](O& f, auto& o) { f.MoreAppsHideAdIcon(&o, 3); },
         {"MoreAppsHideAdIcon"},
         {"MoreAppsHideAdIcon"},
         {},
         0},
        {"ShowRewardedVideo",
         [](O& f, auto&) { f.ShowRewardedVideo(); },
         {"ShowRewardedVideo"},
         {"ShowRewardedVideo",
          "TarvelAdsManager --> showRewardedVideoAdBrisko() no rewarded available"},
         {"load_rewarded_video"},
         0},
        {"LoadRewardedVideo",
         [](O& f, auto&) { f.LoadRewardedVideo(); },
         none,
         none,
         {"load_rewarded_video"},
         0},
        {"onRewardedVideoCompleted",
         [](O& f, auto&) { f.onRewardedVideoCompleted(); },
         {"onRewardedVideoCompleted"},
         {"onRewardedVideoCompleted"},
         {},
         0},
        // The store links: "RateUs" after the link, "MoreApps" before it.
        {"RateUs",
         [](O& f, auto&) { f.RateUs(); },
         {"open link: https://store.example/rate", "RateUs"},
         {"open link: https://store.example/rate", "RateUs"},
         {},
         0},
        {"MoreApps",
         [](O& f, auto&) { f.MoreApps(); },
         {"MoreApps", "open link: https://store.example/more"},
         {"MoreApps", "open link: https://store.example/more"},
         {},
         0},
    };
}

TEST_F(FacadeTest, EveryOperationLogsAndForwardsWithAndWithoutALiveManager) {
    for (bool with_manager : {false, true}) {
        SCOPED_TRACE(with_manager ? "with a manager" : "without a manager");
        // Each pass gets its own engine and SDKs, so no manager, log line or call from one pass
        // leaks into the other.
        testing::AdsWorld fresh;
        fresh.t.scene_with([with_manager](platform::Scene& s) {
            if (with_manager) scenes::place_ad_managers(s);
            scenes::place_ad_facade(s);
        });
        PlexmorAds& facade = *PlexmorAds::Instance();
        // The facade's own object serves as the argument for operations that need one.
        platform::GameObject& panel = facade.game_object();
        for (const Operation& op : operations()) {
            SCOPED_TRACE(op.name);
            fresh.t.log().mark();
            // All operations share one world, so calls and views pile up. Both counts are taken
            // before each operation and only the growth is compared.
            const std::size_t calls = fresh.mediation->calls.size();
            const std::size_t views = fresh.banner->views.size();
            op.call(facade, panel);
            EXPECT_EQ(fresh.lines(), with_manager ? op.lines_with_manager : op.lines_alone);
            EXPECT_EQ(fresh.calls_since(calls),
                      with_manager ? op.calls : std::vector<std::string>{});
            // Banner views are counted apart from mediation calls: ShowSmartBanner, for example,
            // adds one view but no mediation call.
            EXPECT_EQ(fresh.banner->views.size() - views,
                      with_manager ? static_cast<std::size_t>(op.banner_requests) : 0u);
        }
        // Only the availability answers, from the manager when there is one.
        fresh.mediation->rewarded_video_available = true;
        // The SDK answers yes in both passes, so false without a manager is the facade's own
        // answer. Availability is switched on only after the loop, because the ShowRewardedVideo
        // row expects that no video is available.
        EXPECT_EQ(facade.IsRewardedVideoAvailable(), with_manager);
        EXPECT_TRUE(fresh.t.logged("IsRewardedVideoAvailable"));
        EXPECT_THAT(fresh.t->app().opened_urls(),
                    ElementsAre("https://store.example/rate", "https://store.example/more"));
    }
}

// An SDK whose every load fails with an error, as a broken one might.
class ThrowingMediationSdk : public platform::ads::ScriptedMediationSdk {
  public:
    // Only the two loads and the availability query throw. Everything else is inherited from the
    // scripted SDK, so the manager can still start normally.
    void load_interstitial() override { throw std::runtime_error("the SDK fell over"); }
    void load_rewarded_video() override { throw std::runtime_error("the SDK fell over"); }
    bool is_rewarded_video_available() const override {
        throw std::runtime_error("the SDK fell over");
    }
};

class ThrowingOpener : public platform::LinkOpener {
  public:
    void open(const std::string&) override { throw std::runtime_error("no browser"); }
};

TEST_F(FacadeTest, AnErrorInsideAGuardedOperationIsLoggedAndTheCallerGoesOn) {
    auto throwing = std::make_shared<ThrowingMediationSdk>();
    // Installed before the scene is built, so the manager starts on the throwing SDK. The
    // fixture's banner SDK is kept.
    platform::ads::install_ad_sdks(t.engine(), throwing, banner);
    ThrowingOpener opener;
    // The app is given the address of a local object, so the opener must be detached before the
    // test ends.
    t->app().set_link_opener(&opener);
    ads_scene();
    PlexmorAds& facade = *PlexmorAds::Instance();
    t.log().mark();
    facade.ShowInterstitial();
    facade.LoadRewardedVideo();
    facade.RateUs();
    facade.MoreApps();
    // The list shows where each error strikes. ShowInterstitial logs, the manager finds no ad and
    // its load throws; LoadRewardedVideo has no line of its own. RateUs opens its link before
    // logging, so its name is missing, while MoreApps logs first and keeps its line.
    EXPECT_THAT(lines(), ElementsAre("ShowInterstitial", "error: Ad not ready, loading again",
                                     "error: the SDK fell over", "error: the SDK fell over",
                                     "error: no browser", "MoreApps", "error: no browser"));
    // The two unguarded operations pass the error on.
    EXPECT_THROW(facade.IsRewardedVideoAvailable(), std::runtime_error);
    // Takes the pointer back while the opener still exists; the fixture's engine outlives this
    // function's locals.
    t->app().set_link_opener(nullptr);
}

TEST_F(FacadeTest, TheNativePlugInsCallbacksArriveByNameAndOnlyLog) {
    ads_scene();
    platform::GameObject& facade = object("PlexmorAds");
    // Fixing the count keeps the loop from passing on an empty list, and makes anyone who adds or
    // removes a callback update this test.
    ASSERT_EQ(PlexmorAds::native_callbacks().size(), 11u);
    for (const std::string& name : PlexmorAds::native_callbacks()) {
        SCOPED_TRACE(name);
        t.log().mark();
        const std::size_t calls = mediation->calls.size();
        EXPECT_EQ(facade.send_message(name), 1);
        // The text is compared exactly, including the spelling "Callabcks", followed by the
        // callback's own name.
        EXPECT_THAT(lines(), ElementsAre("Native Callabcks " + name));
        // A callback must not set off a mediation call in turn; the log line is its whole effect.
        EXPECT_THAT(calls_since(calls), IsEmpty());
    }
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// A plain TEST and not the fixture, because the first look-up has to happen while no engine
// exists.
TEST(FacadeStandIn, AFailedLookUpGivesAFacadeOfNoSceneThatStillForwardsAndASceneFacadeTakesOver) {
    // Clears what earlier tests in the same process may have left in the statics, such as a cached
    // facade.
    platform::reset_run_statics();
    ASSERT_FALSE(platform::Engine::has_current());
    ::testing::internal::CaptureStderr();
    auto stand_in = PlexmorAds::Instance();
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stand_in);
    // With no engine there is no engine log to read, so the message is looked for on the standard
    // error stream.
    EXPECT_NE(err.find("no engine is running"), std::string::npos) << err;

    testing::TestEngine t;
    // No SDKs are installed, so the manager has to get through the request below without one.
    platform::ads::install_ad_sdks(t.engine(), nullptr, nullptr);
    t.scene_with([](platform::Scene& s) { scenes::place_ad_managers(s); });
    // This scene has a manager but no facade, so Instance() keeps returning the object made before
    // the engine existed.
    EXPECT_EQ(PlexmorAds::Instance().get(), stand_in.get());
    t.log().mark();
    stand_in->ShowInterstitial();
    auto since = t.log().since_mark();
    // Stops the test here if the count is wrong, since the next lines index both entries.
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[0].text, "ShowInterstitial");
    // This second line is the manager's, which proves that the call was forwarded. Entries read
    // straight from the log have no "error: " prefix.
    EXPECT_EQ(since[1].text, "Ad not ready, loading again");

    // Once a loaded scene has a facade of its own, Instance() must switch to it, even though
    // stand_in still holds the earlier one.
    t.scene_with([](platform::Scene& s) { scenes::place_ad_facade(s); });
    EXPECT_EQ(PlexmorAds::Instance().get(), t->find("PlexmorAds")->get_component<PlexmorAds>());
}

}  // namespace
}  // namespace rr
