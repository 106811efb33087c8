// The remote-values client: its start-up sequence over the fake service, the defaults, the
// campaign list built from the campaigns JSON and the pictures as they arrive, and the
// refetch.

#include "remote_values_fixture.hpp"

#include "support/loopback_http_server.hpp"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

namespace rr::testing {
namespace {

using platform::FetchFailureReason;
using platform::LastFetchStatus;
using platform::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Answer = LoopbackHttpServer::Answer;

constexpr std::int64_t kNewYearMs = 1'767'225'600'000;  // 2026-01-01 00:00:00 UTC
constexpr char kNewYear[] = "2026-01-01 00:00:00";
constexpr char kLastLine[] = "RemoteValuesgettingItem  :";

class RemoteValueTest : public RemoteValuesTest {
  protected:
    RemoteValueTest() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Starts the client and runs until it has read the parameters.
    RemoteValue& start_and_read() {
        RemoteValue& client = start_client();
        EXPECT_TRUE(run_until([&] { return count_prefix(kLastLine) > 0; }, 2.0));
        return client;
    }
    // The lines from "Setting set, ..." on.
    std::vector<std::string> start_up_lines() {
        auto all = texts();
        auto it = std::find_if(all.begin(), all.end(),
                               [](auto& s) { return s.starts_with("Setting set"); });
        return {it, all.end()};
    }
};

TEST_F(RemoteValueTest, StartUpReportsEachFetchStateThenReadsTheParameters) {
    struct Case {
        LastFetchStatus status;
        FetchFailureReason reason;
        std::optional<std::string> line;  // nothing: no line for this state
        LogLevel level;
    };
    const Case cases[] = {
        {LastFetchStatus::Success, FetchFailureReason::None,
         std::string("Remote data loaded and ready (last fetch time ") + kNewYear + ").",
         LogLevel::Info},
        {LastFetchStatus::Pending, FetchFailureReason::None, "Latest Fetch call still pending.",
         LogLevel::Info},
        {LastFetchStatus::Failure, FetchFailureReason::Throttled,
         std::string("Fetch throttled until ") + "2026-01-01 00:01:00", LogLevel::Error},
        {LastFetchStatus::Failure, FetchFailureReason::Error, "Fetch failed for unknown reason",
         LogLevel::Error},
        {LastFetchStatus::Failure, FetchFailureReason::Other, std::nullopt, LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.value_or("failure for another reason"));
        t.log().clear();
        platform::reset_run_statics();  // each case a run of its own
        config->fetch_info = {c.status, c.reason, kNewYearMs, kNewYearMs + 60'000};
        config->fetch_outcome = c.status == LastFetchStatus::Success
                                    ? platform::TaskOutcome::Completed
                                    : platform::TaskOutcome::Failed;
        start_and_read();

        std::vector<std::string> want = {"Setting set, MinimumFetchInternalInMilliseconds = 0"};
        if (c.line) want.push_back(*c.line);
        want.insert(want.end(), {"RemoteValuesgettingdata   :", "RemoteValuesgettingItem  :QMX583",
                                 "There is no CP Data to load. Check configurations."});
        EXPECT_THAT(start_up_lines(), ElementsAreArray(want));
        if (c.line) {
            EXPECT_EQ(level_of(*c.line), c.level);
        }
        // The next case loads its scene afresh; the kept client goes with this engine's
        // persistent scene only, so take it down by hand.
        t->destroy_immediate(object("RemoteValue"));
    }
}

TEST_F(RemoteValueTest, TheSettingsGoOutFromTheCheckThreadAndTheRestFollowsInOrder) {
    start_and_read();
    EXPECT_NE(config->settings_thread, std::this_thread::get_id());
    EXPECT_EQ(config->settings().fetch_timeout_ms, 0u);
    EXPECT_EQ(config->settings().minimum_fetch_interval_ms, 0u);
    EXPECT_THAT(config->calls(),
                ElementsAre("apply_settings", "set_defaults", "fetch_and_activate"));
}

TEST_F(RemoteValueTest, DefaultsAreWhatTheParametersReadBeforeAnyFetch) {
    config->hold = true;  // the fetch never ends
    start_client();
    ASSERT_TRUE(run_until([&] { return config->calls().size() == 3; }, 2.0));
    auto& remote = *platform::cloud_services(t.engine()).remote_config;
    EXPECT_EQ(remote.value("KRT517_current_campaign").as_string(), "QMX583");
    EXPECT_EQ(remote.value("KRT517_interstitial_countdown").as_long(), 60);
    EXPECT_EQ(remote.value("KRT517_play_interstitial").as_bool(), false);
    EXPECT_EQ(remote.value("KRT517_xpromo_campaigns").as_string(), "");
    // Registered with their own kinds: a switch, a floating value and two texts.
    ASSERT_EQ(config->registered.size(), 4u);
    EXPECT_EQ(std::get<bool>(config->registered.at("KRT517_play_interstitial")), false);
    EXPECT_EQ(std::get<double>(config->registered.at("KRT517_interstitial_countdown")), 60.0);
    EXPECT_EQ(std::get<std::string>(config->registered.at("KRT517_current_campaign")), "QMX583");
    EXPECT_EQ(count_prefix(kLastLine), 0u);

    config->release();  // a failed fetch-and-activate still reads what is there
    config->fetch_outcome = platform::TaskOutcome::Failed;
    ASSERT_TRUE(run_until([&] { return count_prefix(kLastLine) > 0; }, 2.0));
    EXPECT_EQ(RemoteValue::Instance()->SDK_CP_CurrentItem, "QMX583");
}

TEST_F(RemoteValueTest, UnavailableServicesStopEverythingAfterOneLine) {
    platform::cloud_services(t.engine())
        .dependencies->set_status(platform::DependencyStatus::Unavailable);
    start_client();
    t.frames(10);
    EXPECT_TRUE(config->calls().empty());
    EXPECT_EQ(count("RemoteValue: could not resolve all cloud-services dependencies: Unavailable"),
              1u);
    EXPECT_EQ(count_prefix("Setting set"), 0u);
    EXPECT_EQ(count_prefix("RemoteValuesgetting"), 0u);
    EXPECT_EQ(RemoteValue::Instance()->getIconCPData(), nullptr);
}

TEST_F(RemoteValueTest, CampaignTextsShorterThanTenUnitsAreNotParsed) {
    struct Case {
        std::string text;
        bool parsed;
    };
    const Case cases[] = {
        {R"({"x":123})", false},  // 9 characters
        {R"({"x":1234})", true},  // 10
        {"ééééééééé", false},     // 9 characters in 18 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::reset_run_statics();  // each case a run of its own
        t.log().clear();
        config->active["KRT517_xpromo_campaigns"] = c.text;
        RemoteValue& client = start_and_read();
        EXPECT_EQ(client.DataReady, c.parsed);
        EXPECT_EQ(count("There is no CP Data to load. Check configurations."), c.parsed ? 0u : 1u);
        t->destroy_immediate(object("RemoteValue"));
    }
}

TEST_F(RemoteValueTest, PicturesArriveIntoTheListInTheirOwnOrder) {
    LoopbackHttpServer server;
    server.route("/a.jpg", Answer::ok(jpeg_bytes(8, 8), "image/jpeg").after_ms(400));
    server.route("/b.jpg", Answer::ok(jpeg_bytes(4, 2), "image/jpeg").after_ms(100));
    remote_campaigns({{"AAA001", server.url("/a.jpg"), "First in the text"},
                      {"BBB002", server.url("/b.jpg"), "Second in the text"}},
                     "AAA001");
    RemoteValue& client = start_client_and_wait(2);

    auto list = client.getIconCPData();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].ID, "BBB002");
    EXPECT_EQ((*list)[1].ID, "AAA001");
    EXPECT_EQ((*list)[1].storeURL, store_link("AAA001"));
    EXPECT_EQ((*list)[1].getLink(), store_link("AAA001"));
    EXPECT_EQ((*list)[1].buttonText, "First in the text");
    ASSERT_NE((*list)[0].mTexture, nullptr);
    EXPECT_EQ((*list)[0].mTexture->width, 4);
    EXPECT_EQ(client.IconFinalData.ID, "AAA001");  // the last to arrive
    EXPECT_EQ(count("COunt: 2"), 1u);
    // Both downloads were asked for before either answered.
    EXPECT_EQ(server.peak_concurrency(), 2);
    auto all = texts();
    auto at = [&](const std::string& s) {
        return std::find(all.begin(), all.end(), s) - all.begin();
    };
    EXPECT_LT(at("Promo Length: 2"), at("CountLoop0"));
    EXPECT_LT(at("CountLoop0"), at("CountLoop1"));
    EXPECT_LT(at("CountLoop1"), at("Web"));
    EXPECT_LT(at("RemoteValuesgettingdata   :NCrossPomotoinData"), at("Promo Length: 2"));
}

TEST_F(RemoteValueTest, DuplicatesBothEnterAndFailedOrStalledPicturesStayOut) {
    LoopbackHttpServer server;
    server.route("/text", Answer::ok("no picture here"));
    server.route("/stall.jpg", Answer::stalled());
    remote_campaigns({{"STALL1", server.url("/stall.jpg"), "never answers"},
                      {"DUP001", ship_picture("one.jpg"), "one"},
                      {"DUP001", ship_picture("two.jpg"), "two"},
                      {"GONE01", server.url("/missing.jpg"), "404"},
                      {"TEXT01", server.url("/text"), "not a picture"},
                      {"NOFILE", "CrossPromotion/none.jpg", "no such file"}},
                     "DUP001");
    RemoteValue& client = start_client_and_wait(5);

    auto list = client.getIconCPData();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].ID, "DUP001");
    EXPECT_EQ((*list)[1].ID, "DUP001");
    EXPECT_EQ(count("Web"), 2u);
    EXPECT_EQ(count("HTTP 404"), 1u);
    EXPECT_EQ(count_prefix("cannot decode the picture"), 1u);
    EXPECT_EQ(count_prefix("Cannot read file"), 1u);
    // The stalled picture holds none of the others; it ends with its request's time-out.
    EXPECT_EQ(platform::web_requests(t.engine()).active(), 1u);
}

TEST_F(RemoteValueTest, CampaignPicturesShareOnePixelBudget) {
    // 2048 x 2048 pixels take 16 MB each: four fill the budget, the fifth is refused.
    std::vector<Campaign> list;
    const std::string big = ship_picture("big.jpg", 2048, 2048);
    for (int i = 0; i < 5; ++i) list.push_back({"BIG00" + std::to_string(i), big, "big"});
    remote_campaigns(list, "BIG000");
    RemoteValue& client = start_client_and_wait(list.size());

    auto pictures = client.getIconCPData();
    ASSERT_NE(pictures, nullptr);
    std::size_t bytes = 0;
    for (const auto& c : *pictures) bytes += c.mTexture->rgba.size();
    EXPECT_LE(bytes, kCampaignPicturesBytes);
    EXPECT_EQ(pictures->size(), 4u);
    EXPECT_EQ(count("cannot decode the picture: 2048 x 2048 pixels would pass the 64 MB of "
                    "pixels these pictures share"),
              1u);
}

TEST_F(RemoteValueTest, NoPictureMeansNoList) {
    remote_campaigns({{"NOFILE", "CrossPromotion/none.jpg", "x"}}, "NOFILE");
    RemoteValue& client = start_client_and_wait(1);
    EXPECT_EQ(client.getIconCPData(), nullptr);
    EXPECT_EQ(count("COunt: 0"), 1u);
}

TEST_F(RemoteValueTest, ADamagedOrStrangeCampaignsTextIsLoggedAndTheGameGoesOn) {
    std::string many = R"({"xpromo_campaigns":[)";
    for (int i = 0; i < 1000; ++i)
        many += std::string(i ? "," : "") + R"({"promoImage_url":"CrossPromotion/none.jpg"})";
    many += "]}";
    struct Case {
        std::string text;
        std::string line;       // an error line that must be there
        std::size_t downloads;  // campaigns whose picture was asked for
    };
    const Case cases[] = {
        {"this is not JSON at all", "RemoteValue: the campaigns text is not valid JSON", 0},
        {R"({"xpromo_campaigns": 1e999999})", "RemoteValue: the campaigns text is not valid JSON",
         0},
        {R"(["xpromo_campaigns"])",
         "RemoteValue: the campaigns text is no \"xpromo_campaigns\" array", 0},
        {R"({"xpromo_campaigns":{"a":1}})",
         "RemoteValue: the campaigns text is no \"xpromo_campaigns\" array", 0},
        {R"({"xpromo_campaigns":[7,{"campaign_name":5,"promoImage_url":"CrossPromotion/none.jpg"}]})",
         "RemoteValue: campaign 0 is not an object; left out", 1},
        {R"({"xpromo_campaigns":[{"campaign_name":5,"promoImage_url":"CrossPromotion/none.jpg"}]})",
         "RemoteValue: campaign 0: \"campaign_name\" is not a text; left empty", 1},
        {many, "RemoteValue: only the first 64 of 1000 campaigns are loaded", 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        platform::reset_run_statics();  // each case a run of its own
        t.log().clear();
        config->active["KRT517_xpromo_campaigns"] = c.text;
        RemoteValue& client = start_and_read();
        EXPECT_TRUE(client.DataReady);  // parsed once, even when it was no use
        EXPECT_TRUE(t.log().contains_error(c.line)) << c.line;
        EXPECT_TRUE(
            run_until([&] { return count_prefix("Cannot read file") == c.downloads; }, 5.0));
        EXPECT_EQ(count_prefix("CountLoop"), c.downloads);
        t.frames(3);
        EXPECT_EQ(count_prefix("Cannot read file"), c.downloads);
        t->destroy_immediate(object("RemoteValue"));
    }
}

TEST_F(RemoteValueTest, CampaignPicturesComeOnlyFromTheWebOrTheShippedContent) {
    // Pictures outside the folder, reached through links inside it.
    TempDir outside;
    write_file(outside / "secret.jpg", jpeg_bytes(4, 4));
    fs::create_directory_symlink(outside.path(), folder / "CrossPromotion" / "out");
    fs::create_symlink(outside / "secret.jpg", folder / "CrossPromotion" / "leak.jpg");
    const std::string refused[] = {"file:///etc/hostname",
                                   "/etc/hostname",
                                   "../outside.jpg",
                                   "CrossPromotion/../../outside.jpg",
                                   "%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
                                   "%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/no-such-file",
                                   "CrossPromotion/%2E%2e/%2e%2E/outside.jpg",
                                   "%2Fetc%2Fhostname",
                                   "CrossPromotion/out/secret.jpg",
                                   "CrossPromotion/out/no-such-file.jpg",
                                   "CrossPromotion/leak.jpg",
                                   "CrossPromotion/a%00.jpg",
                                   "ftp://example.com/a.jpg",
                                   "ftp://player:p4ssw0rd@example.com/a.jpg",
                                   "C:\\pictures\\a.jpg",
                                   ""};
    std::vector<Campaign> list;
    for (const std::string& link : refused) list.push_back({"BAD", link, "x"});
    // Shipped names may be percent-encoded, and a % stays a %.
    write_file(folder / "CrossPromotion" / "my picture.jpg", jpeg_bytes(4, 4));
    write_file(folder / "CrossPromotion" / "100%.jpg", jpeg_bytes(4, 4));
    list.push_back({"GOOD01", "CrossPromotion/my%20picture.jpg", "x"});
    list.push_back({"GOOD02", "CrossPromotion/100%25.jpg", "x"});
    remote_campaigns(list, "BAD");
    RemoteValue& client = start_client_and_wait(list.size());
    for (std::string link : refused) {
        if (auto password = link.find("p4ssw0rd"); password != std::string::npos)
            link.replace(password, 8, "***");
        EXPECT_EQ(count("the campaign picture \"" + link +
                        "\" is refused: only http and https links and shipped pictures are loaded"),
                  1u)
            << link;
    }
    EXPECT_EQ(count_prefix("Cannot read file"), 0u);  // none of them was read
    ASSERT_NE(client.getIconCPData(), nullptr);
    EXPECT_EQ(client.getIconCPData()->size(), 2u);
}

TEST_F(RemoteValueTest, TheTextIsParsedOnceAndALaterBuildKeepsTheList) {
    remote_campaigns({{"ONCE01", ship_picture("once.jpg"), "x"}}, "ONCE01");
    RemoteValue& client = start_client_and_wait(1);
    ASSERT_NE(client.getIconCPData(), nullptr);
    client.fetchCPData();
    client.fetchCPData();
    t.frames(5);
    EXPECT_EQ(count("Promo Length: 1"), 1u);
    ASSERT_NE(client.getIconCPData(), nullptr);
    EXPECT_EQ(client.getIconCPData()->size(), 1u);
}

TEST_F(RemoteValueTest, RefetchReportsTheOutcomeAndTheFetchState) {
    struct Case {
        platform::TaskOutcome outcome;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::vector<std::string> lines;
        bool activates;
    };
    const std::string ready =
        std::string("SplashScene: Remote data loaded and ready (last fetch time ") + kNewYear +
        ").";
    const Case cases[] = {
        {platform::TaskOutcome::Completed,
         LastFetchStatus::Success,
         FetchFailureReason::None,
         {"SplashScene: Fetching data", "SplashScene: Fetch completed successfully!",
          "RemoteValuesgettingdata   :", "RemoteValuesgettingItem  :NEW001",
          "There is no CP Data to load. Check configurations.", ready},
         true},
        {platform::TaskOutcome::Cancelled,
         LastFetchStatus::Pending,
         FetchFailureReason::None,
         {"SplashScene: Fetching data", "SplashScene: Fetch canceled.",
          "SplashScene: Latest Fetch call still pending."},
         false},
        {platform::TaskOutcome::Failed,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         {"SplashScene: Fetching data", "SplashScene: Fetch encountered an error.",
          "SplashScene: Fetch throttled until 2026-01-01 00:01:00"},
         false},
        {platform::TaskOutcome::Failed,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         {"SplashScene: Fetching data", "SplashScene: Fetch encountered an error.",
          "SplashScene: Fetch failed for unknown reason"},
         false},
    };
    RemoteValue& client = start_and_read();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[1]);
        config->fetch_outcome = c.outcome;
        config->fetch_info = {c.status, c.reason, kNewYearMs, kNewYearMs + 60'000};
        config->active["KRT517_current_campaign"] = "NEW001";
        auto calls_before = config->calls().size();
        std::size_t from = t.log().lines().size();
        client.FetchDataAsync();
        t.frames(3);
        EXPECT_THAT(texts(from), ElementsAreArray(c.lines));
        auto calls = config->calls();
        std::vector<std::string> made(calls.begin() + static_cast<std::ptrdiff_t>(calls_before),
                                      calls.end());
        if (c.activates)
            EXPECT_THAT(made, ElementsAre("fetch 0h", "fetch_and_activate"));
        else
            EXPECT_THAT(made, ElementsAre("fetch 0h"));
        for (auto& line : c.lines) EXPECT_EQ(level_of(line), LogLevel::Info) << line;
    }
}

TEST_F(RemoteValueTest, TheFirstClientIsKeptAndALaterOneIsNotRecorded) {
    RemoteValue& first = start_and_read();
    t.scene_with([](platform::Scene& s) { scenes::add_remote_values(s); });
    ASSERT_TRUE(run_until([&] { return count_prefix(kLastLine) == 2; }, 2.0));
    EXPECT_EQ(RemoteValue::Instance(), &first);
    EXPECT_EQ(&first.game_object().scene(), &t->persistent_scene());
    EXPECT_EQ(t->find_objects_of_type<RemoteValue>().size(), 2u);
    // An empty record is filled from the loaded scenes.
    RemoteValue::reset_instance();
    EXPECT_NE(RemoteValue::Instance(), nullptr);
}

}  // namespace
}  // namespace rr::testing
