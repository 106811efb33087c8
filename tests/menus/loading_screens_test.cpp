// The loading screens on small scenes of their own: the timed overlays and the placements
// of their panel, the background load behind a bar, the typewriter, and the way back to
// the first scene.

#include "menus/loading_screens.hpp"
#include "ads/placements.hpp"
#include "scenes/ad_objects.hpp"
#include "screens_fixture.hpp"

#include <cmath>

namespace rr {
namespace {

using menus::LoadingDelay;
using menus::PanelDealy;
using platform::GameObject;
using platform::Scene;
using testing::TestEngine;

// The game's ad placements, each also saying when it is switched on and off. They start
// switched off, as placements wait for their overlay.
template <class P, const char* Name>
class Watched : public P {
  public:
    Watched() { this->set_enabled(false); }
    void on_enable() override {
        platform::game_log().infof("on {}", Name);
        P::on_enable();
    }
    void on_disable() override {
        platform::game_log().infof("off {}", Name);
        P::on_disable();
    }
};
constexpr char kPanelAds[] = "PanelAds";
constexpr char kSmartBanner[] = "ShowSmartBanner";
constexpr char kSelectionAds[] = "SelectionSceneAds";
constexpr char kLoadingAd[] = "LoadingAd";
using PanelAds = Watched<rr::PanelAds, kPanelAds>;
using ShowSmartBanner = Watched<rr::ShowSmartBanner, kSmartBanner>;
using SelectionSceneAds = Watched<rr::SelectionSceneAds, kSelectionAds>;
using LoadingAd = Watched<rr::LoadingAd, kLoadingAd>;

// "Panel" carrying the placements, and its overlay "Overlay" with the bar "Bar".
template <class Overlay>
Overlay& overlay_scene(Scene& s, bool all_placements, float seconds) {
    scenes::place_ad_facade(s);
    GameObject& panel = s.create("Panel");
    if (all_placements) {
        panel.add_component<PanelAds>();
        panel.add_component<ShowSmartBanner>();
        panel.add_component<SelectionSceneAds>();
    }
    panel.add_component<LoadingAd>();
    GameObject& o = panel.add_child("Overlay");
    auto& overlay = o.add_component<Overlay>();
    auto& bar = o.add_child("Bar").template add_component<platform::Image>();
    bar.set_fill_amount(0.0f);
    overlay.Bar = bar;
    overlay.TimeDelay = seconds;
    return overlay;
}

// Frames run at 50 a second, remembering when each log line was written: `when` is the
// real time of the frame that wrote the first line holding `sub`. (Real time: closing an
// overlay may stop game time.)
struct Timeline {
    TestEngine& t;
    std::vector<std::pair<double, std::size_t>> marks;  // (time, lines so far) per frame
    void run(double seconds) {
        for (long i = std::lround(seconds * 50.0); i > 0; --i) {
            t.frame();
            marks.emplace_back(t->unscaled_time(), t.log().lines().size());
        }
    }
    std::optional<double> when(std::string_view sub) const {
        for (std::size_t i = 0; i < t.log().lines().size(); ++i)
            if (t.log().lines()[i].text.find(sub) != std::string::npos)
                for (auto [time, count] : marks)
                    if (count > i) return time;
        return std::nullopt;
    }
};

// The log lines from the first holding `from` on.
std::vector<std::string> lines_from(TestEngine& t, std::string_view from) {
    std::vector<std::string> out;
    for (const auto& l : t.log().lines())
        if (!out.empty() || l.text.find(from) != std::string::npos) out.push_back(l.text);
    return out;
}

TEST(PanelDealyTest, AtFiftyFramesASecondThePlacementsComeAtSeventyPercentAndItClosesAtTwo) {
    for (bool keep_time : {false, true}) {
        SCOPED_TRACE(keep_time ? "isNeededTimeScale" : "pauses on closing");
        TestEngine t({}, 50.0);
        PanelDealy* overlay = nullptr;
        t.scene_with([&](Scene& s) {
            overlay = &overlay_scene<PanelDealy>(s, true, 2.0f);
            overlay->isNeededTimeScale = keep_time;
        });
        const double shown_at = t->unscaled_time();  // shown with the scene
        EXPECT_EQ(PanelDealy::ins.get(), overlay);
        t->set_time_scale(1);
        Timeline line{t, {}};
        line.run(2.2);

        const char* order[] = {"on PanelAds", "on ShowSmartBanner", "on SelectionSceneAds",
                               "on LoadingAd"};
        std::optional<double> first = line.when(order[0]);
        ASSERT_TRUE(first);
        EXPECT_NEAR(*first - shown_at, 1.4, 0.03);
        for (const char* what : order) {
            EXPECT_EQ(line.when(what), first) << what;
            EXPECT_EQ(t.log().count(what), 1u) << what;
        }
        // What each placement asks of the scene's ad facade as it comes on.
        const std::vector<std::string> lines = lines_from(t, "on PanelAds");
        ASSERT_GE(lines.size(), 9u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9),
                  (std::vector<std::string>{
                      "on PanelAds", "ShowBigBannerTopLeft", "ShowInterstitial",
                      "on ShowSmartBanner", "ShowSmartBanner", "on SelectionSceneAds",
                      "ShowInterstitial", "on LoadingAd", "ShowBigBannerTopLeft"}));
        auto closed = line.when("off SelectionSceneAds");
        ASSERT_TRUE(closed);
        EXPECT_NEAR(*closed - shown_at, 2.0, 0.03);
        EXPECT_FALSE(overlay->game_object().active_self());
        EXPECT_TRUE(overlay->PlayerCheck);
        EXPECT_EQ(overlay->Bar->fill_amount(), 0.0f);
        EXPECT_TRUE(overlay->Check);
        EXPECT_EQ(t.log().count("off PanelAds"), 0u);  // only the selection placement goes off
        EXPECT_EQ(t->time_scale(), keep_time ? 1.0 : 0.0);
    }
}

TEST(PanelDealyTest, ShowingItAgainStartsFromEmptyWithThePlacementsRearmed) {
    TestEngine t({}, 50.0);
    PanelDealy* overlay = nullptr;
    t.scene_with([&](Scene& s) {
        overlay = &overlay_scene<PanelDealy>(s, true, 1.0f);
        overlay->isNeededTimeScale = true;
    });
    t.run(1.2);
    ASSERT_FALSE(overlay->game_object().active_self());
    t.log().mark();
    overlay->PlayerCheck = true;
    overlay->game_object().set_active(true);
    EXPECT_FALSE(overlay->PlayerCheck);
    EXPECT_EQ(overlay->Bar->fill_amount(), 0.0f);
    t.run(0.5);
    EXPECT_NEAR(overlay->Bar->fill_amount(), 0.5f, 0.021f);
    t.run(0.7);
    const std::size_t from = t.log().mark_index();
    // The one switched off on closing comes on again; the others are still on.
    EXPECT_TRUE(t.log().contains("on SelectionSceneAds", from));
    EXPECT_FALSE(t.log().contains("on PanelAds", from));
    EXPECT_TRUE(overlay->PlayerCheck);
    EXPECT_FALSE(overlay->game_object().active_self());
}

TEST(PanelDealyTest, AMissingPlacementIsSkippedAndTheNewestOverlayIsTheOneWatched) {
    TestEngine t({}, 50.0);
    PanelDealy *first = nullptr, *second = nullptr;
    t.scene_with([&](Scene& s) {
        first = &overlay_scene<PanelDealy>(s, false, 1.0f);
        first->isNeededTimeScale = true;
    });
    EXPECT_EQ(PanelDealy::ins.get(), first);
    t.run(1.2);
    EXPECT_EQ(t.log().count("on LoadingAd"), 1u);
    EXPECT_FALSE(t.log().contains("on PanelAds"));
    EXPECT_FALSE(t.log().contains_error(""));
    GameObject& more = t->active_scene()->create("More");
    second = &more.add_component<PanelDealy>();
    second->Bar = more.add_component<platform::Image>();
    t.frame();
    EXPECT_EQ(PanelDealy::ins.get(), second);
}

TEST(LoadingDelayTest, SwitchesItsPlacementOnDuringTheFirstFillOnlyAndLeavesTheTimeScale) {
    TestEngine t({}, 50.0);
    LoadingDelay* overlay = nullptr;
    t.scene_with([&](Scene& s) { overlay = &overlay_scene<LoadingDelay>(s, false, 2.0f); });
    Timeline line{t, {}};
    line.run(0.5);
    t->set_time_scale(2.0);  // the game's own business while the bar fills
    line.run(1.5);
    EXPECT_EQ(t.log().count("on LoadingAd"), 1u);
    EXPECT_FALSE(overlay->game_object().active_self());
    EXPECT_EQ(overlay->Bar->fill_amount(), 0.0f);
    EXPECT_EQ(t->time_scale(), 2.0);

    // Something else switches the placement off; the second fill leaves it off.
    overlay->game_object().parent()->get_component<LoadingAd>()->set_enabled(false);
    overlay->game_object().set_active(true);
    EXPECT_EQ(t->time_scale(), 1.0);
    t.run(1.0);
    EXPECT_NEAR(overlay->Bar->fill_amount(), 0.5f, 0.021f);
    t.run(1.2);
    EXPECT_FALSE(overlay->game_object().active_self());
    EXPECT_EQ(t.log().count("on LoadingAd"), 1u);
}

// Scenes "From" (index 0, the first scene), "Middle" and "Target" with a load bar.
platform::BuildList load_scenes() {
    platform::BuildList list;
    list.add(0, "First", [](Scene& s) { s.create("first"); });
    list.add(1, "From", [](Scene& s) {
        GameObject& o = s.create("Loader");
        auto& l = o.add_component<menus::loading>();
        GameObject& overlay = o.add_child("load");
        overlay.set_active(false);
        l.load = overlay;
        l.slider = overlay.add_child("slider").add_component<platform::Slider>();
        l.dailog = o.add_child("dailog").add_component<platform::Text>();
    });
    list.add(2, "Target", [](Scene& s) { s.create("target"); });
    return list;
}

TEST(LoadingTest, ABackgroundLoadFillsTheBarAndLetsTheSceneInWhenReady) {
    TestEngine t(load_scenes());
    t.load("From");
    auto& l = *t->find("Loader")->get_component<menus::loading>();
    auto* bar = l.slider.get();
    t->set_time_scale(0.0f);
    l.load_screen("Target");
    EXPECT_EQ(t->time_scale(), 1.0);
    EXPECT_TRUE(l.load->active_self());
    std::vector<float> seen;
    for (int i = 0; i < 6 && t->active_scene()->name() == "From"; ++i) {
        seen.push_back(bar->value());
        t.frame();
    }
    EXPECT_EQ(t->active_scene()->name(), "Target");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0.0f);
    EXPECT_EQ(seen.back(), 1.0f);  // full once the held load was ready

    t.load("From");
    auto& again = *t->find("Loader")->get_component<menus::loading>();
    again.load_screen("Nowhere");
    t.frames(3);
    EXPECT_EQ(t->active_scene()->name(), "From");
    EXPECT_TRUE(t.logged_error("Scene 'Nowhere' couldn't be loaded"));
}

TEST(LoadingTest, ChatingTypesOneTextUnitPerWait) {
    TestEngine t(load_scenes(), 50.0);
    t.load("From");
    auto& l = *t->find("Loader")->get_component<menus::loading>();
    l.sentences = "Go ✓\xF0\x9F\x98\x80!";  // a check mark, then a pair of 16-bit units
    l.TypingSpeed = 0.5f;
    l.dailog->text = ">";
    t->find("Loader")->send_message("Chating");
    std::vector<std::string> shown{l.dailog->text};
    for (int i = 0; i < 6; ++i) {
        t.run(0.5);
        shown.push_back(l.dailog->text);
    }
    const std::vector<std::string> want = {
        ">G", ">Go", ">Go ", ">Go ✓", ">Go ✓", ">Go ✓\xF0\x9F\x98\x80", ">Go ✓\xF0\x9F\x98\x80!"};
    EXPECT_EQ(shown, want);
}

TEST(MiniGameIndexTest, GoesBackToTheFirstSceneFromAnyScene) {
    TestEngine t(scenes::game_build_list());
    for (const char* name : {"MainMenu", "GunSelection", "Showroom", "LEVEL", "GamePlay"}) {
        SCOPED_TRACE(name);
        t.load(name);
        auto& back = t->active_scene()->create("Back").add_component<menus::MiniGameIndex>();
        t.frame();
        back.LoadScene();
        t.frame();
        EXPECT_EQ(t->active_scene()->build_index(), 0);
    }
}

}  // namespace
}  // namespace rr
