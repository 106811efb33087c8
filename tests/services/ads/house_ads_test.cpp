// The house ad network: fills after its latency with its fill rate, events through the
// main-thread queue, full-screen ads on screen until closed, rewarded videos that pay only
// at their end, the banner object at the top, app-open ads, and its catalogue.

#include "services/ads/house_ads.hpp"

#include "services/ads/ad_sdks.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"
#include "support/engine_fixture.hpp"
#include "support/pictures.hpp"
#include "support/temp_dir.hpp"

#include "support/fifo.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rr::platform::ads {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

constexpr char kLink[] = "https://store.example/app";

// Builds one creative for each of the four kinds, with ids such as "our-interstitial" and captions
// such as "Our interstitial". They share one link, so an opened address proves that a tap was sent
// on but not which ad it came from. The blank 4 by 2 texture stands for the picture, so no test of
// the network needs a file.
std::vector<HouseCreative> creatives() {
    std::vector<HouseCreative> out;
    for (HouseAdKind k : {HouseAdKind::Interstitial, HouseAdKind::RewardedVideo,
                          HouseAdKind::AppOpen, HouseAdKind::Banner})
        out.push_back({std::string("our-") + house_ad_kind_name(k), k,
                       std::string("Our ") + house_ad_kind_name(k), kLink,
                       Texture::blank("picture", 4, 2)});
    return out;
}

// Counts the application's pause and resume.
class PauseRecorder : public Component {
  public:
    // One entry for each callback, in order: {true, false} is one pause followed by one resume,
    // and a repeated pause would show as a second true.
    std::vector<bool> pauses;
    void on_application_pause(bool paused) override { pauses.push_back(paused); }
};

// Installs the network in a test engine and writes each mediation event down as one line of text,
// so a test can compare names, errors, placements and order in a single list. Events arrive
// through the engine's frames, so a test runs a frame between a call and the check of its events.
class HouseAds : public ::testing::Test {
  protected:
    HouseAds() {
        net = HouseAdNetwork::install(t.engine(), creatives());
        t.scene_with(
            [this](Scene& s) { recorder = &s.create("Game").add_component<PauseRecorder>(); });
        // Casting the index to the enum subscribes to all events without naming them, which relies
        // on the enumerators running from 0 without gaps. The handler copies `e` because the loop
        // variable is gone by the time an event arrives. A refused load reads
        // "InterstitialLoadFailed error: No fill (code 3)".
        for (std::size_t i = 0; i < kMediationEventCount; ++i) {
            auto e = static_cast<MediationEvent>(i);
            mediation().add_handler(e, [this, e](const AdEventArgs& a) {
                std::string line = mediation_event_name(e);
                if (a.error) line += " error: " + a.error->text();
                if (a.placement) line += " placement: " + a.placement->text();
                events.push_back(line);
            });
        }
    }
    MediationSdk& mediation() { return *net->mediation(); }
    BannerSdk& banner() { return *net->banner(); }
    // Starts both ad units, runs the frame that delivers the completion event and then empties the
    // list, so a test's expectations begin with its own events. Loads made before this fail as not
    // initialized.
    void start_mediation() {
        mediation().initialize("key", {"interstitial"});
        mediation().initialize("key", {"rewardedvideo"});
        t.frame();
        events.clear();
    }
    // Frames until just after the latency has passed.
    void wait_fill() { t.run(net->latency() + 0.05); }
    // Looks through the top-level objects of the persistent scene and gives null when the name is
    // absent, which the tests use to prove that an ad is gone. The pointer does not own the
    // object, so it must not be used once the ad has been removed.
    GameObject* root(std::string_view name) {
        for (auto& r : t->persistent_scene().roots())
            if (r->name() == name) return r.get();
        return nullptr;
    }

    // Declared first because the constructor installs the network into this engine; members are
    // destroyed in reverse, so the engine also outlives the `net` pointer.
    testing::TestEngine t;
    std::shared_ptr<HouseAdNetwork> net;
    // Points into the game scene, which holds the component. A derived fixture that builds another
    // scene must set it again.
    PauseRecorder* recorder = nullptr;
    std::vector<std::string> events;
};

TEST_F(HouseAds, ARequestFillsAfterTheLatencyAndItsEventArrivesInALaterFrame) {
    mediation().initialize("key", {"interstitial"});
    EXPECT_THAT(events, IsEmpty());  // never inside the call
    t.frame();
    EXPECT_THAT(events, ElementsAre("InitializationCompleted"));
    mediation().initialize("key", {"rewardedvideo"});  // a second start completes nothing more
    t.frame();
    events.clear();

    // With a latency of 2 s, the check at 1.9 s must find nothing, and the further 0.15 s reaches
    // 2.05 s, just past the fill. The single InterstitialReady shows that the two loads became one
    // request.
    net->set_latency(2.0);
    mediation().load_interstitial();
    mediation().load_interstitial();  // one ad per unit: the second load is the same one
    t.run(1.9);
    EXPECT_FALSE(mediation().is_interstitial_ready());
    EXPECT_THAT(events, IsEmpty());
    t.run(0.15);
    EXPECT_TRUE(mediation().is_interstitial_ready());
    EXPECT_THAT(events, ElementsAre("InterstitialReady"));
}

TEST_F(HouseAds, TheFillRateDecidesWhichRequestsFill) {
    start_mediation();
    // At rate 0 no request can fill, yet each load still answers with a failure event, in the
    // order of the loads.
    net->set_fill_rate(0.0);
    mediation().load_interstitial();
    mediation().load_rewarded_video();
    wait_fill();
    EXPECT_THAT(events, ElementsAre("InterstitialLoadFailed error: No fill (code 3)",
                                    "RewardedVideoUnavailable error: No fill (code 3)"));
    EXPECT_FALSE(mediation().is_interstitial_ready());

    // Half of the requests, drawn from the game's seeded random numbers.
    net->set_fill_rate(0.5);
    // With 200 requests at one half, about 100 should fill, with a standard deviation of about 7
    // (the root of 200 x 0.5 x 0.5). The bounds of 70 and 130 lie some four deviations out, so
    // they catch a wrong rate without depending on the exact sequence drawn.
    int filled = 0;
    for (int i = 0; i < 200; ++i) {
        mediation().load_interstitial();
        wait_fill();
        if (mediation().is_interstitial_ready()) {
            ++filled;
            // A ready ad has to be used up before the next round: a unit holds one ad, so a load
            // on top of a waiting one would make no new draw and would be counted as filled again.
            mediation().show_interstitial("interstitial");
            net->close();
        }
    }
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
}

TEST_F(HouseAds, AFullScreenAdStaysOnTopUntilThePlayerClosesItAndPausesTheGameMeanwhile) {
    start_mediation();
    mediation().load_interstitial();
    wait_fill();
    events.clear();
    mediation().show_interstitial("interstitial");
    // Showing takes the ad out of its unit within the call, before any event has been delivered.
    EXPECT_FALSE(mediation().is_interstitial_ready());
    EXPECT_EQ(net->full_screen_kind(), HouseAdKind::Interstitial);
    GameObject* ad = root("HouseAd");
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->get_component<Canvas>()->sorting_order, kFullScreenAdCanvasOrder);
    EXPECT_EQ(ad->find_child("Caption")->get_component<Text>()->text, "Our interstitial");
    EXPECT_TRUE(ad->find_child("Creative")->get_component<Image>()->sprite);
    // A minute on screen proves that an interstitial has no end of its own, unlike a rewarded
    // video. The lists checked next also show that the wait repeats neither the events nor the
    // pause.
    t.run(60.0);
    EXPECT_EQ(net->full_screen_kind(), HouseAdKind::Interstitial);
    EXPECT_THAT(events, ElementsAre("InterstitialOpened", "InterstitialShowSucceeded"));
    EXPECT_THAT(recorder->pauses, ElementsAre(true));

    // The player taps its close button.
    ASSERT_TRUE(ad->find_child("Close")->get_component<Button>()->click());
    // Closing takes effect inside the click, so a second close finds nothing and returns false.
    // The object's removal and the Closed event are checked a frame later, and `ad` must not be
    // used after that frame.
    EXPECT_EQ(net->full_screen_kind(), std::nullopt);
    EXPECT_FALSE(net->close());
    t.frame();
    EXPECT_EQ(root("HouseAd"), nullptr);
    EXPECT_THAT(events, ElementsAre("InterstitialOpened", "InterstitialShowSucceeded",
                                    "InterstitialClosed"));
    EXPECT_THAT(recorder->pauses, ElementsAre(true, false));
}

// Ends one video early with close() and a second with finish(), then compares the events. Both
// report Opened, Unavailable and Closed; the difference is the Rewarded event, which comes before
// Closed, so a listener knows of the reward by the time the ad goes away.
TEST_F(HouseAds, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
    start_mediation();
    mediation().load_rewarded_video();
    wait_fill();
    EXPECT_TRUE(mediation().is_rewarded_video_available());
    mediation().show_rewarded_video("rewardedvideo");
    t.frame();
    EXPECT_TRUE(net->close());  // before its end
    t.frame();
    EXPECT_THAT(events, ElementsAre("RewardedVideoAvailable", "RewardedVideoOpened",
                                    "RewardedVideoUnavailable", "RewardedVideoClosed"));
    EXPECT_FALSE(net->finish());  // nothing on screen

    events.clear();
    mediation().load_rewarded_video();
    wait_fill();
    mediation().show_rewarded_video("rewardedvideo");
    EXPECT_NE(root("HouseAd")->find_child("Reward"), nullptr);
    EXPECT_TRUE(net->finish());
    t.frame();
    EXPECT_THAT(events, ElementsAre("RewardedVideoAvailable", "RewardedVideoOpened",
                                    "RewardedVideoUnavailable",
                                    "RewardedVideoRewarded placement: rewardedvideo, reward: 300 "
                                    "coins",
                                    "RewardedVideoClosed"));
}

TEST_F(HouseAds, ARewardedVideoCountsDownItsLengthAndFinishesByItself) {
    start_mediation();
    mediation().load_rewarded_video();
    wait_fill();
    events.clear();
    mediation().show_rewarded_video("rewardedvideo");
    t.frame();
    ASSERT_NE(root("HouseAd"), nullptr);
    const platform::GameObject* countdown = root("HouseAd")->find_child("Countdown");
    ASSERT_NE(countdown, nullptr);
    // A reference to the component's own string, so each later comparison reads the current
    // countdown without another lookup. It is valid while the ad object exists, which is why the
    // text is not read again after the video ends.
    const auto& text = countdown->get_component<platform::Text>()->text;
    const double length = HouseAdNetwork::kRewardedVideoSeconds;
    EXPECT_EQ(text, fmt::format("Reward in {} s", static_cast<int>(length)));
    // The countdown rounds up: with about 1.5 s left it reads 2, and one second later, with about
    // 0.5 s left, it reads 1. The last 0.6 s passes the end, where the video pays and closes
    // without a call to finish().
    t.run(length - 1.5);
    EXPECT_EQ(text, "Reward in 2 s");
    t.run(1.0);
    EXPECT_EQ(text, "Reward in 1 s");
    EXPECT_EQ(net->full_screen_kind(), HouseAdKind::RewardedVideo) << "still playing";
    t.run(0.6);
    EXPECT_EQ(net->full_screen_kind(), std::nullopt);
    EXPECT_THAT(events, ElementsAre("RewardedVideoOpened", "RewardedVideoUnavailable",
                                    "RewardedVideoRewarded placement: rewardedvideo, reward: 300 "
                                    "coins",
                                    "RewardedVideoClosed"));
}

TEST_F(HouseAds, ShowsAndLoadsThatCannotBeServedReportWhy) {
    // An empty key leaves the units uninitialized: an error is logged and no completion event
    // comes. The load that follows fails within one frame, since a request that cannot be made
    // does not wait for the latency.
    mediation().initialize("", {"interstitial"});
    t.frame();
    EXPECT_THAT(events, IsEmpty());
    EXPECT_TRUE(t.logged_error("HouseAds: the mediation SDK was started without an app key"));
    mediation().load_interstitial();
    t.frame();
    EXPECT_THAT(events, ElementsAre("InterstitialLoadFailed error: the ad unit \"interstitial\" "
                                    "is not initialized (code 508)"));

    // A start with a real key still works after the refused one. It also clears the list, so the
    // two failed shows stand alone in it.
    start_mediation();
    mediation().show_interstitial("interstitial");
    mediation().show_rewarded_video("rewardedvideo");
    t.frame();
    EXPECT_THAT(events, ElementsAre("InterstitialShowFailed error: No ads to show (code 509)",
                                    "RewardedVideoShowFailed error: No ads to show (code 509)"));

    // One full-screen ad at a time.
    events.clear();
    // Both ads are loaded before either is shown, so the second show can fail for one reason, that
    // the screen is taken. Refusing it does not use the video up, and it stays available.
    mediation().load_interstitial();
    mediation().load_rewarded_video();
    wait_fill();
    mediation().show_interstitial("interstitial");
    mediation().show_rewarded_video("rewardedvideo");
    t.frame();
    EXPECT_THAT(events, ::testing::Contains("RewardedVideoShowFailed error: Another ad is on "
                                            "screen (code 5)"));
    EXPECT_TRUE(mediation().is_rewarded_video_available());  // kept for later
}

TEST_F(HouseAds, ATapOnTheAdSendsItsLinkToTheLinkOpener) {
    start_mediation();
    // With neither an ad nor a banner on screen there is nothing to click, and the call says so by
    // returning false.
    EXPECT_FALSE(net->click());
    mediation().load_interstitial();
    wait_fill();
    mediation().show_interstitial("interstitial");
    ASSERT_TRUE(root("HouseAd")->find_child("Creative")->get_component<Button>()->click());
    t.frame();
    EXPECT_THAT(t->app().opened_urls(), ElementsAre(kLink));
    EXPECT_THAT(events, ::testing::Contains("InterstitialClicked"));
    // The full-screen ad must go first, because click() prefers it to the banner; otherwise the
    // later click would not test the banner's link.
    net->close();

    auto view = banner().create_banner_view(
        "unit", AdSize::anchored_adaptive_full_width(AdOrientation::Landscape), AdPosition::Top);
    view->load({});
    wait_fill();
    EXPECT_TRUE(net->click());  // no full-screen ad: the banner
    EXPECT_EQ(t->app().opened_urls().size(), 2u);
}

TEST_F(HouseAds, TheBannerIsAnObjectAtTheTopShownOnceLoadedUntilHiddenOrDestroyed) {
    int loaded = 0;
    std::vector<std::string> failed;
    auto view = banner().create_banner_view(
        "unit", AdSize::anchored_adaptive_full_width(AdOrientation::Landscape), AdPosition::Top);
    view->on_loaded([&] { ++loaded; });
    view->on_failed([&](const AdError& e) { failed.push_back(e.text()); });
    // The cast has no check at run time; it holds because this network made the view. Full width
    // here means the 1280 units of the test screen.
    auto& house = static_cast<HouseBannerView&>(*view);
    EXPECT_EQ(house.width(), 1280);
    EXPECT_EQ(house.height(), kAdaptiveLandscapeBannerHeight);
    // The object exists, inactive, from the creation of the view, so the state is Hidden before
    // the first load and not None.
    GameObject* object = root("HouseBanner");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_component<Canvas>()->sorting_order, kBannerCanvasOrder);
    EXPECT_FALSE(object->active_self());
    EXPECT_EQ(net->banner_state(), BannerState::Hidden);

    view->load({});
    view->load({});  // the later request is the one that counts
    wait_fill();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(object->active_self());
    EXPECT_EQ(object->find_child("Caption")->get_component<Text>()->text, "Our banner");
    EXPECT_EQ(net->banner_state(), BannerState::Shown);
    view->hide();
    EXPECT_EQ(net->banner_state(), BannerState::Hidden);
    view->show();
    EXPECT_EQ(net->banner_state(), BannerState::Shown);

    // After destroy() the state is None and a further load reports nothing, so `loaded` stays at
    // 1. The object itself is looked for after frames have run.
    view->destroy();
    EXPECT_EQ(net->banner_state(), BannerState::None);
    view->load({});
    wait_fill();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(root("HouseBanner"), nullptr);

    // Both failing views append to one list, which therefore also checks their order. The empty
    // unit id is refused as invalid, whatever the fill rate; the view with a proper id gets as far
    // as the draw and loses it at rate 0.
    auto no_unit = banner().create_banner_view("", AdSize{}, AdPosition::Top);
    no_unit->on_failed([&](const AdError& e) { failed.push_back(e.text()); });
    no_unit->load({});
    net->set_fill_rate(0);
    auto unfilled = banner().create_banner_view("unit", AdSize{}, AdPosition::Top);
    unfilled->on_failed([&](const AdError& e) { failed.push_back(e.text()); });
    unfilled->load({});
    wait_fill();
    EXPECT_THAT(failed, ElementsAre("Invalid ad unit id (code 1)", "No fill (code 3)"));
}

TEST_F(HouseAds, AnAppOpenAdLoadsShowsOnceAndReportsItsEvents) {
    std::shared_ptr<AppOpenAd> ad;
    std::vector<std::string> seen;
    // The callback hands over shared ownership, and `ad` keeps the loaded ad alive for the rest of
    // the test. It is still null right after the call because the answer comes after the latency.
    banner().load_app_open_ad(
        "unit", {}, [&](std::shared_ptr<AppOpenAd> a, const std::optional<AdError>&) { ad = a; });
    EXPECT_EQ(ad, nullptr);
    wait_fill();
    ASSERT_NE(ad, nullptr);
    ad->on_opened([&] { seen.push_back("opened"); });
    ad->on_paid([&](const AdValue& v) {
        seen.push_back("paid " + v.currency_code + " " + std::to_string(v.value_micros));
    });
    ad->on_closed([&] { seen.push_back("closed"); });
    ad->on_failed_to_show([&](const AdError& e) { seen.push_back("failed " + e.message); });
    ad->show();
    EXPECT_EQ(net->full_screen_kind(), HouseAdKind::AppOpen);
    t.frame();
    net->close();
    t.frame();
    // An app-open ad is good for one showing. The second show() reaches the failure handler and
    // adds no further opened, paid or closed entry.
    ad->show();
    t.frame();
    EXPECT_THAT(seen, ElementsAre("opened", "paid USD 1500", "closed",
                                  "failed The app open ad has already been shown"));

    std::optional<AdError> error;
    banner().load_app_open_ad("", {}, [&](auto, const std::optional<AdError>& e) { error = e; });
    t.frame();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Invalid ad unit id");
}

TEST_F(HouseAds, WhileTheGameIsPausedNothingFills) {
    start_mediation();
    // The request made during the pause is held, not dropped: five seconds bring nothing, and two
    // frames after the resume the ad is ready.
    mediation().on_application_pause(true);
    mediation().load_interstitial();
    t.run(5.0);
    EXPECT_FALSE(mediation().is_interstitial_ready());
    mediation().on_application_pause(false);
    t.frames(2);
    EXPECT_TRUE(mediation().is_interstitial_ready());
}

// ---------------------------------------------------------------- catalogue

class Catalogue : public ::testing::Test {
  protected:
    // Catalogue entries do not carry addresses but name one of these two settings, so the loader's
    // results can be compared with the values set here.
    Catalogue() {
        build.rate_us_url = "https://store.example/rate";
        build.more_games_url = "https://store.example/more";
    }
    // Binary mode keeps the picture bytes unchanged. The stream is a temporary, so the file is
    // flushed and closed when the statement ends, and writing the same name again replaces the
    // contents.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Encodes 2 x 2 pixels of four bytes each, hence the 16 values. The first pixel is red, so its
    // first byte, 255, can be checked after decoding.
    static std::string png() {
        static const std::uint8_t rgba[16] = {255, 0, 0,   255, 0, 255, 0, 255,
                                              0,   0, 255, 255, 9, 9,   9, 255};
        return testing::png_bytes(2, 2, rgba);
    }

    testing::TempDir folder;
    // Initialized from `folder`, so it must stay declared after it.
    const fs::path dir = folder.path();
    BuildSettings build;
    Log log;
    CaptureLogSink capture;
};

// Nine entries go in, two come out and seven are refused with one log line each. Positions in the
// messages count from 0: "creative 7 of" is the entry with missing fields, and "creative 8 of" is
// the bare number 7 at the end of the list.
TEST_F(Catalogue, GivesTheUsableCreativesAndSaysWhatItLeftOutAndWhy) {
    log.add_sink(&capture);
    write("good.png", png());
    write("broken.png", "not a picture");
    write(kHouseAdsCatalogue, R"({"creatives": [
      {"id": "good", "kind": "interstitial", "picture": "good.png", "caption": "Hi", "link": "rate_us_url"},
      {"id": "banner", "kind": "banner", "picture": "good.png", "caption": "More", "link": "more_games_url"},
      {"id": "no-kind", "kind": "popup", "picture": "good.png", "caption": "x", "link": "rate_us_url"},
      {"id": "bad-link", "kind": "banner", "picture": "good.png", "caption": "x", "link": "https://elsewhere"},
      {"id": "escape", "kind": "banner", "picture": "../good.png", "caption": "x", "link": "rate_us_url"},
      {"id": "missing", "kind": "banner", "picture": "gone.png", "caption": "x", "link": "rate_us_url"},
      {"id": "broken", "kind": "banner", "picture": "broken.png", "caption": "x", "link": "rate_us_url"},
      {"id": "short", "kind": "banner"},
      7
    ]})");
    auto got = load_house_creatives(dir, build, log);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, "good");
    EXPECT_EQ(got[0].kind, HouseAdKind::Interstitial);
    EXPECT_EQ(got[0].link, "https://store.example/rate");
    ASSERT_TRUE(got[0].picture_file);
    EXPECT_EQ(got[0].picture_file->width(), 2);
    EXPECT_EQ(got[1].link, "https://store.example/more");
    for (const char* why :
         {"unknown kind \"popup\"", "the link must be rate_us_url or more_games_url",
          "the picture must be a file name beside the catalogue",
          "the picture \"gone.png\" cannot be read", "the picture \"broken.png\" is no picture",
          "creative 7 of", "creative 8 of"})
        EXPECT_TRUE(capture.contains_error(why)) << why;
    EXPECT_EQ(capture.lines().size(), 7u);
}

// The cut file keeps 33 bytes: the 8-byte PNG signature and the 25-byte header chunk (length 4,
// type 4, data 13, checksum 4). That is enough for the catalogue to accept it, but it holds no
// pixel data.
TEST_F(Catalogue, APictureIsDecodedWhenFirstShownAndKeptForTheRun) {
    log.add_sink(&capture);
    write("good.png", png());
    // A PNG cut short after its header: the catalogue takes it, the showing cannot.
    write("cut.png", png().substr(0, 33));
    write(kHouseAdsCatalogue, R"({"creatives": [
      {"id": "good", "kind": "interstitial", "picture": "good.png", "caption": "Hi", "link": "rate_us_url"},
      {"id": "cut", "kind": "banner", "picture": "cut.png", "caption": "x", "link": "rate_us_url"}
    ]})");
    auto got = load_house_creatives(dir, build, log);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_THAT(capture.lines(), IsEmpty());
    for (const auto& c : got) EXPECT_FALSE(c.picture_file->decoded()) << c.id;

    // Asking for one creative's pixels decodes that picture alone; the other stays undecoded until
    // it is asked for.
    auto shown = got[0].pixels();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(got[0].picture_file->decoded());
    EXPECT_FALSE(got[1].picture_file->decoded());
    EXPECT_EQ(shown->width, 2);
    EXPECT_EQ(shown->rgba[0], 255);
    const Texture* first = shown.get();
    shown.reset();  // no ad holds them now; the next showing still gets the same pixels
    EXPECT_EQ(got[0].pixels().get(), first);

    // A file that does not decode says why at every showing.
    for (int showing = 0; showing < 2; ++showing) {
        std::string why;
        EXPECT_EQ(got[1].pixels(&why), nullptr);
        EXPECT_THAT(why, ::testing::HasSubstr("cannot decode the picture"));
    }
}

TEST_F(Catalogue, AMissingOrMalformedCatalogueGivesNoneAndSaysSo) {
    log.add_sink(&capture);
    EXPECT_THAT(load_house_creatives(dir, build, log), IsEmpty());
    EXPECT_TRUE(capture.contains_error("no catalogue at"));
    // Three ways to be malformed: text that is not JSON, JSON whose top level is a list, and a
    // "creatives" value that is not a list. The log is cleared in each round so that an earlier
    // message cannot satisfy the check.
    for (const char* text : {"{not json", "[]", R"({"creatives": 3})"}) {
        SCOPED_TRACE(text);
        capture.clear();
        write(kHouseAdsCatalogue, text);
        EXPECT_THAT(load_house_creatives(dir, build, log), IsEmpty());
        EXPECT_TRUE(capture.contains_error("is not a catalogue"));
    }
}

// Opening a FIFO for reading normally blocks until something opens it for writing, which would
// hang the loader. Each half therefore measures the load and requires it to finish before the
// helper's rescue time.
TEST_F(Catalogue, AFifoForTheCatalogueOrAPictureIsRefusedWithoutWaiting) {
    log.add_sink(&capture);
    {
        rr::testing::Fifo fifo(dir / kHouseAdsCatalogue);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT(load_house_creatives(dir, build, log), IsEmpty());
        EXPECT_LT(std::chrono::steady_clock::now() - start, rr::testing::Fifo::kRescueAfter);
        EXPECT_TRUE(capture.contains_error("no catalogue at")) << capture.lines()[0].text;
        EXPECT_TRUE(capture.contains_error("not a regular file"));
    }
    // The name must be free before the catalogue is written, or the write would open the pipe
    // instead of creating a file. Removing a path that is already gone is no error.
    fs::remove(dir / kHouseAdsCatalogue);
    capture.clear();
    write("good.png", png());
    write(kHouseAdsCatalogue, R"({"creatives": [
      {"id": "fifo", "kind": "banner", "picture": "fifo.png", "caption": "x", "link": "rate_us_url"},
      {"id": "good", "kind": "banner", "picture": "good.png", "caption": "x", "link": "rate_us_url"}
    ]})");
    // A refused picture costs its own creative and no other: the entry after it in the catalogue
    // still loads.
    rr::testing::Fifo fifo(dir / "fifo.png");
    const auto start = std::chrono::steady_clock::now();
    auto got = load_house_creatives(dir, build, log);
    EXPECT_LT(std::chrono::steady_clock::now() - start, rr::testing::Fifo::kRescueAfter);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "good");
    EXPECT_TRUE(
        capture.contains_error("the picture \"fifo.png\" cannot be read (not a regular file)"));
}

TEST_F(Catalogue, TheShippedCreativesAreOneOrMoreOfEachKindWithTheBuildsLinks) {
    // Checked before use, because a path cannot be built from a null pointer; ASSERT ends the test
    // here.
    const char* assets = std::getenv("RR_ASSETS");
    ASSERT_NE(assets, nullptr) << "RR_ASSETS is not set";
    log.add_sink(&capture);
    auto got = load_house_creatives(fs::path(assets) / "HouseAds", build, log);
    // An empty log means that no shipped entry was left out, which the counts of at least one for
    // each kind would not reveal.
    EXPECT_THAT(capture.lines(), IsEmpty());
    for (HouseAdKind k : {HouseAdKind::Interstitial, HouseAdKind::RewardedVideo,
                          HouseAdKind::AppOpen, HouseAdKind::Banner}) {
        SCOPED_TRACE(house_ad_kind_name(k));
        auto n = std::count_if(got.begin(), got.end(), [k](auto& c) { return c.kind == k; });
        EXPECT_GE(n, 1);
    }
    for (auto& c : got) {
        EXPECT_TRUE(c.link == build.rate_us_url || c.link == build.more_games_url) << c.id;
        EXPECT_TRUE(c.pixels()) << c.id;  // the files decode whole
        EXPECT_FALSE(c.caption.empty()) << c.id;
    }
}

}  // namespace
}  // namespace rr::platform::ads

// ---------------------------------------------------------------- on the touch screen

namespace rr::platform::ads {
namespace {

// A game screen with a button in the middle and one in the top-right corner.
class HouseAdsOnScreen : public HouseAds {
  protected:
    // Runs after the base constructor and builds another scene, so the recorder is set anew. The
    // corner button's offset of -60, -40 from the top right of a 1280 by 720 screen puts it at
    // 1220, 680, a point that the tests tap.
    HouseAdsOnScreen() {
        t.scene_with([this](Scene& s) {
            recorder = &s.create("Game").add_component<PauseRecorder>();
            GameObject& canvas = s.create("GameCanvas");
            canvas.add_component<Canvas>();
            for (auto [name, where] :
                 {std::pair{"Middle", anchor::centre}, std::pair{"Corner", anchor::top_right}}) {
                GameObject& b = canvas.add_child(name);
                glm::vec2 offset = where == anchor::centre ? glm::vec2{0, 0} : glm::vec2{-60, -40};
                rect_transform(b).place(where, offset, {100, 60});
                b.add_component<Image>();
                // `name` is copied into the listener, which outlives the loop; it points to a
                // string literal, so it stays valid.
                b.add_component<Button>().add_listener([this, name] { taps.push_back(name); });
            }
        });
    }
    GameObject& game(const char* name) { return *t->find("GameCanvas")->find_child(name); }
    std::vector<std::string> taps;
};

TEST_F(HouseAdsOnScreen, AFullScreenAdTakesEveryTapUntilItIsClosed) {
    start_mediation();
    mediation().load_interstitial();
    wait_fill();
    EXPECT_TRUE(tap(game("Middle")));
    mediation().show_interstitial("interstitial");
    // The screen's centre over one game button, a point by the bottom-left corner where the game
    // has no button, and the corner button. The hit may be the ad's root or anything beneath it,
    // as long as it belongs to the ad.
    for (glm::vec2 p : {glm::vec2{640, 360}, glm::vec2{1, 1}, glm::vec2{1220, 680}}) {
        TouchHit hit = hit_test(t.engine(), p);
        ASSERT_NE(hit.graphic, nullptr);
        EXPECT_TRUE(&hit.graphic->game_object() == root("HouseAd") ||
                    hit.graphic->game_object().is_descendant_of(*root("HouseAd")));
    }
    EXPECT_FALSE(tap(game("Middle")));
    EXPECT_FALSE(tap(game("Corner")));
    // Its own close button is there to tap.
    EXPECT_TRUE(tap(*root("HouseAd")->find_child("Close")));
    // The closed ad's object goes with the next frame, so the game's button is tapped after it.
    // The two "Middle" entries are the taps before and after the ad; those made under it left
    // none.
    t.frame();
    EXPECT_TRUE(tap(game("Middle")));
    EXPECT_THAT(taps, ElementsAre("Middle", "Middle"));
}

TEST_F(HouseAdsOnScreen, TheBannerTakesTheTapsOnItsPictureAtTheTopAndNoOthers) {
    auto view = banner().create_banner_view(
        "unit", AdSize::anchored_adaptive_full_width(AdOrientation::Landscape), AdPosition::Top);
    view->load({});
    wait_fill();
    ASSERT_EQ(net->banner_state(), BannerState::Shown);
    auto rect = screen_rect(*root("HouseBanner")->find_child("Creative"));
    ASSERT_TRUE(rect);
    // The y axis points up, so the largest y of the rectangle is its top edge.
    EXPECT_EQ(rect->max().y, kReferenceScreen.y);  // at the top edge
    EXPECT_EQ(rect->size.y, kAdaptiveLandscapeBannerHeight);
    EXPECT_EQ(rect->centre().x, kReferenceScreen.x / 2);

    // This point is 20 units below the top edge of a 720-unit screen and halfway across, so it
    // lies on the banner's picture. After hide() the same tap opens nothing, and the count stays
    // at 1.
    tap_at(t.engine(), {640, 700});
    EXPECT_THAT(t->app().opened_urls(), ElementsAre(kLink));
    EXPECT_TRUE(tap(game("Corner")));  // beside the picture, the game's own button
    EXPECT_TRUE(tap(game("Middle")));
    view->hide();
    tap_at(t.engine(), {640, 700});
    EXPECT_EQ(t->app().opened_urls().size(), 1u);
}

}  // namespace
}  // namespace rr::platform::ads
