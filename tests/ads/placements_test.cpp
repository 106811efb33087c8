// The ad placements: what each asks of the facade and the manager when its object is
// created, shown, hidden or destroyed, with and without the facade.

#include "ads_fixture.hpp"

namespace rr {
namespace {

using platform::GameObject;
using platform::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Lines = std::vector<std::string>;

// Both texts come from the manager, so seeing one shows that a request went through the facade and
// arrived. The "error: " prefix is not part of the logged text; lines() puts it in front of
// errors.
const std::string kBannerAgain = "error: Requesting Banner Again";
const std::string kNotReady = "error: Ad not ready, loading again";

enum class Moment { Show, Hide, Destroy };
// The steps of a case run in order on one object, so state carries over: BackToMainMenuAd expects
// only the smart banner at its first Show, but an interstitial before it at the second.
struct Step {
    Moment moment;
    // The whole log of the step in order, so an empty list means the step must log nothing.
    Lines lines;
};
struct PlacementCase {
    const char* name;
    std::function<void(GameObject& panel)> place;  // on "Panel", hidden at first
    // Gives the placement an icon to switch off. Without one no icon lines are expected, as in
    // LoadingAdTopRight.
    bool with_icon;                                // a shown ad icon elsewhere in the scene
    // Beside a shown native ad, PanelAds is expected to leave out its banner and ask for the
    // interstitial alone.
    bool with_native;                              // a shown native ad elsewhere
    std::vector<Step> steps;
};

template <class T>
std::function<void(GameObject&)> with() {
    return [](GameObject& p) { p.add_component<T>(); };
}

// The corner is set after the component is added, which works because the panel is still inactive
// and the first Show step comes later. The case that passes 7 expects the top-left lines, so only
// TopRight selects the other banner.
std::function<void(GameObject&)> loading_ad(BannerPostion corner) {
    return [corner](GameObject& p) { p.add_component<LoadingAd>().BigBannerPostion = corner; };
}

// The facade's line comes first, then the icon's own. Lines are compared whole, so the missing
// space in "PlexmorIconAdOnDisable" counts. The icon's own lines contain neither "Show" nor
// "Hide", which the test without a facade relies on.
const Lines kIconHidden = {"HideAdIcon", "PlexmorIconAdOnDisable"};
const Lines kIconShown = {"ShowAdIcon", "PlexmorIconAd OnEnable"};

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<PlacementCase> placement_cases() {
    using M = Moment;
    const Lines smart = {"ShowSmartBanner", kBannerAgain};
    const Lines interstitial = {"ShowInterstitial", kNotReady};
    // Hiding the panel brings the banner and the icon back before PanelAds logs its own line. The
    // Destroy step after it therefore finds an icon to hide again.
    const Lines panel_hidden = join({smart, kIconShown, {"OnDisable In PanelAds"}});
    return {
        {"LoadingAdTopLeft",
         loading_ad(BannerPostion::TopLeft),
         true,
         false,
         {{M::Show, join({{"ShowBigBannerTopLeft", kBannerAgain}, kIconHidden})},
          {M::Hide, {}},
          {M::Destroy, {}}}},
        {"LoadingAdTopRight",
         loading_ad(BannerPostion::TopRight),
         false,
         false,
         {{M::Show, {kBannerAgain}}}},
        {"LoadingAdAnyOtherCorner",
         loading_ad(static_cast<BannerPostion>(7)),
         false,
         false,
         {{M::Show, {"ShowBigBannerTopLeft", kBannerAgain}}}},
        {"PanelAds",
         with<PanelAds>(),
         true,
         false,
         {{M::Show, join({kIconHidden, {"ShowBigBannerTopLeft", kBannerAgain}, interstitial})},
          {M::Hide, panel_hidden},
          {M::Destroy, join({kIconHidden, {"OnDestroy In PanelAds"}})}}},
        {"PanelAdsBesideANativeAd", with<PanelAds>(), false, true, {{M::Show, interstitial}}},
        {"PanelAdsTopRight",
         [](GameObject& p) {
             // The facade logs nothing of its own for the top-right banner, so this case expects
             // just the manager's line before the interstitial pair.
             p.add_component<PanelAds>().BigBannerPostion = BannerPostion::TopRight;
         },
         false,
         false,
         {{M::Show, join({{kBannerAgain}, interstitial})}}},
        {"BackToMainMenuAd",
         with<BackToMainMenuAd>(),
         false,
         false,
         {{M::Show, smart}, {M::Hide, {}}, {M::Show, join({interstitial, smart})}}},
        {"SelectionSceneAds",
         with<SelectionSceneAds>(),
         false,
         false,
         {{M::Show, interstitial}, {M::Hide, {}}}},
        {"ShowSmartBanner",
         with<ShowSmartBanner>(),
         false,
         false,
         {{M::Show, smart}, {M::Hide, {}}}},
        {"PlexmorIconAd",
         with<PlexmorIconAd>(),
         false,
         false,
         {{M::Show, kIconShown}, {M::Hide, kIconHidden}}},
        {"PlexmorNativeAd",
         with<PlexmorNativeAd>(),
         false,
         false,
         {{M::Show, {"ShowNativeAd", "PlexmorNativeAd OnEnable"}},
          {M::Hide, {"HideNativeAd", "PlexmorNativeAd OnDisable"}}}},
        {"MoreAppsAdIcon",
         with<MoreAppsAdIcon>(),
         false,
         false,
         {{M::Show, {"MoreAppsShowAdIcon", "MoreAppsAdIcon OnEnable"}},
          {M::Hide, {"MoreAppsHideAdIcon", "MoreAppsAdIcon OnDisable"}}}},
        {"PrivacyPolicyAd",
         with<PrivacyPolicyAd>(),
         true,
         false,
         {{M::Show, join({{"HideBanner"}, kIconHidden})}, {M::Hide, join({smart, kIconShown})}}},
    };
}

class Placements : public testing::AdsTest, public ::testing::WithParamInterface<PlacementCase> {
  protected:
    void build(const PlacementCase& c, bool with_facade) {
        ads_scene(
            [&c](Scene& s) {
                GameObject& panel = s.create("Panel");
                // The panel goes inactive before the component is added; otherwise the component
                // could react while the scene is built, ahead of the first mark.
                panel.set_active(false);
                c.place(panel);
                // The extra objects stay active, so what they log on appearing comes before the
                // first step's mark and is not counted in any step.
                if (c.with_icon) s.create("Icon").add_component<PlexmorIconAd>();
                if (c.with_native) s.create("Native").add_component<PlexmorNativeAd>();
            },
            with_facade);
    }
    // The panel is looked up anew for each step, which must also work while it is inactive.
    // Destroy has to be the last step of a case, since no panel is left after it.
    void act(Moment m) {
        GameObject& panel = object("Panel");
        if (m == Moment::Show) panel.set_active(true);
        if (m == Moment::Hide) panel.set_active(false);
        // Destroying at once puts the OnDestroy lines in the log before the step's lines are read,
        // with no frame run in between.
        if (m == Moment::Destroy) t->destroy_immediate(panel);
    }
};

TEST_P(Placements, EachMomentAsksForWhatItShould) {
    const PlacementCase& c = GetParam();
    build(c, true);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        t.log().mark();
        act(c.steps[i].moment);
        // Exact equality checks the order and also catches extra requests, not only missing ones.
        EXPECT_EQ(lines(), c.steps[i].lines);
    }
}

TEST_P(Placements, WithoutAFacadeNothingIsAskedFor) {
    const PlacementCase& c = GetParam();
    build(c, false);
    // Counted after the scene is built, so only views requested by the steps would change it.
    const std::size_t views = banner->views.size();
    for (const Step& step : c.steps) {
        t.log().mark();
        act(step.moment);
        // Only the placements' own lines are left.
        for (const std::string& line : lines()) {
            // Facade lines for requests carry "Show" or "Hide" while the placements' own lines do
            // not, so a substring search tells them apart.
            EXPECT_EQ(line.find("Show"), std::string::npos) << line;
            EXPECT_EQ(line.find("Hide"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(banner->views.size(), views);
    // The manager is still in the scene and makes these two calls at start. The list covers the
    // whole test, so a single load or show from a step would break it.
    EXPECT_THAT(mediation->calls, ElementsAre("initialize 5eed1e55 interstitial",
                                              "initialize 5eed1e55 rewardedvideo"));
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Ads, Placements, ::testing::ValuesIn(placement_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

using FirstFrame = testing::AdsTest;

TEST_F(FirstFrame, AdBannerHidesTheBlackCoverAndAsksForTheBanner) {
    ads_scene([](Scene& s) { s.create("Banner").add_component<AdBanner>(); });
    EXPECT_FALSE(shown("blackScreen"));
    // Starting the scene logs other lines too, so these two only have to be among them.
    EXPECT_THAT(lines(), ::testing::IsSupersetOf(Lines{"error: Show Banner Ad", kBannerAgain}));
    EXPECT_EQ(banner->views.size(), 1u);

    // Without a manager only its line is left.
    testing::AdsWorld alone;
    // Unlike ads_scene, scene_with adds neither manager nor facade by itself.
    alone.t.scene_with([](Scene& s) { s.create("Banner").add_component<AdBanner>(); });
    EXPECT_THAT(alone.lines(), ElementsAre("error: Show Banner Ad"));
}

TEST_F(FirstFrame, LoadAdOnStartShowsTheLoadedInterstitialAndStartsLoadingTheNext) {
    // Must be set before the scene is built, because the component asks during the scene's start.
    mediation->interstitial_ready = true;
    ads_scene([](Scene& s) { s.create("OnStart").add_component<LoadAdOnStart>(); });
    // Index 2 skips the manager's two initialize calls.
    EXPECT_THAT(calls_since(2), ElementsAre("show_interstitial interstitial", "load_interstitial"));
    EXPECT_THAT(lines(), ::testing::IsSupersetOf(Lines{"ShowInterstitial", kNotReady}));
}

TEST_F(FirstFrame, RateUsAndMoreGamesBindTheirButtonToTheFacadeFoundThen) {
    ads_scene([](Scene& s) {
        GameObject& rate = s.create("RateUS");
        rate.add_component<platform::Button>();
        rate.add_component<RateUS>();
        GameObject& more = s.create("MoreGames");
        more.add_component<platform::Button>();
        more.add_component<MoreGames>();
        // With no button on its object, this one must log an error rather than bind.
        s.create("Lonely").add_component<RateUS>();
    });
    auto* rate = object("RateUS").get_component<RateUS>();
    auto* more = object("MoreGames").get_component<MoreGames>();
    ASSERT_TRUE(rate->RateUSButton);
    ASSERT_TRUE(more->MoreAppsButton);
    EXPECT_EQ(rate->RateUSButton.get(), object("RateUS").get_component<platform::Button>());
    EXPECT_EQ(rate->RateUSButton->listener_count(), 1u);
    EXPECT_TRUE(t.logged_error("RateUS: no button on \"Lonely\" to bind"));

    t.log().mark();
    EXPECT_TRUE(rate->RateUSButton->click());
    EXPECT_TRUE(more->MoreAppsButton->click());
    // RateUs logs after opening its link and MoreApps before, hence the mirrored order.
    EXPECT_THAT(lines(), ElementsAre("open link: https://store.example/rate", "RateUs", "MoreApps",
                                     "open link: https://store.example/more"));
}

TEST_F(FirstFrame, RateUsWithoutAFacadeBindsNothing) {
    ads_scene(
        [](Scene& s) {
            GameObject& rate = s.create("RateUS");
            rate.add_component<platform::Button>();
            rate.add_component<RateUS>();
        },
        false);
    // The button is there to bind, so zero listeners come from the absent facade alone.
    EXPECT_EQ(object("RateUS").get_component<platform::Button>()->listener_count(), 0u);
}

class MiniGames : public testing::AdsTest {
  protected:
    MiniGamesAds& place() {
        ads_scene([](Scene& s) {
            GameObject& canvas = s.create("WheelCanvas");
            // 5 differs from both -1 and 100, so a later -1 proves that the component set the
            // order itself.
            canvas.add_component<platform::Canvas>().sorting_order = 5;
            auto& ads = canvas.add_component<MiniGamesAds>();
            ads.loadingPanal = canvas.add_child("loadingPanal");
        });
        return *object("WheelCanvas").get_component<MiniGamesAds>();
    }
    int order() { return object("WheelCanvas").get_component<platform::Canvas>()->sorting_order; }
};

TEST_F(MiniGames, TheCoverGoesUpForThreeSecondsOfGameTimeAroundTheRequest) {
    MiniGamesAds& ads = place();
    EXPECT_EQ(order(), -1);
    EXPECT_FALSE(shown("loadingPanal"));

    ads.ShowInterstitial();
    EXPECT_EQ(order(), 100);
    EXPECT_TRUE(shown("loadingPanal"));
    // Drops whatever the call itself logged; from here on only the delayed request can add lines.
    t.log().mark();
    // Game time stands still at time scale 0: so do the waits.
    t->set_time_scale(0);
    t.run(10.0);
    EXPECT_EQ(order(), 100);
    EXPECT_THAT(lines(), IsEmpty());

    t->set_time_scale(1);
    t.run(2.4);
    EXPECT_THAT(lines(), IsEmpty());
    // 2.4 + 0.2 = 2.6 s of game time, so the request falls between 2.4 and 2.6 s. The ten seconds
    // at time scale 0 count for nothing.
    t.run(0.2);
    EXPECT_THAT(lines(), ElementsAre("ShowInterstitial", kNotReady));
    EXPECT_EQ(order(), 100);
    t.run(0.3);  // 2.9 s
    EXPECT_EQ(order(), 100);
    // Now at 3.1 s: the cover was still up at 2.9 s, so it comes down between the two.
    t.run(0.2);
    EXPECT_EQ(order(), -1);
    EXPECT_FALSE(shown("loadingPanal"));
}

TEST_F(MiniGames, ASecondRequestDuringTheFirstRunsItsOwnSequence) {
    MiniGamesAds& ads = place();
    ads.ShowInterstitial();
    t.run(1.0);
    ads.ShowInterstitial();
    // The clock is at 3.2 s. The first sequence, begun at 0, has asked and ended; the second,
    // begun at 1.0, asks only between 3.4 and 3.6 s, so the count is still 1.
    t.run(2.2);  // the first is done, the second still covers
    EXPECT_EQ(order(), -1);
    EXPECT_FALSE(shown("loadingPanal"));
    EXPECT_EQ(t.log().count("ShowInterstitial"), 1u);
    // At 4.2 s the second sequence has made its own request, so the two calls were not merged into
    // one.
    t.run(1.0);
    EXPECT_EQ(t.log().count("ShowInterstitial"), 2u);
    t.run(1.0);
    EXPECT_EQ(order(), -1);
    EXPECT_FALSE(shown("loadingPanal"));
}

}  // namespace
}  // namespace rr
