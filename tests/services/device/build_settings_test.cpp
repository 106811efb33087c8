// Reading the build's settings file.

#include "services/device/build_settings_file.hpp"

#include "support/fifo.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace rr::platform {
namespace {

using rr::testing::TempDir;

class BuildSettingsTest : public ::testing::Test {
  protected:
    BuildSettingsTest() { log.add_sink(&capture); }

    BuildSettings load_text(const std::string& json) {
        rr::testing::write_file(dir / "build-settings.json", json);
        return load_build_settings(dir / "build-settings.json", log);
    }
    bool logged_anywhere(const std::string& s) const { return capture.contains(s); }

    TempDir dir;
    Log log;
    CaptureLogSink capture;
};

void expect_defaults(const BuildSettings& s) {
    EXPECT_EQ(s.store_app_prefix, "market://details?id=");
    EXPECT_EQ(s.store_publisher_prefix, "market://search?q=pub:");
    EXPECT_EQ(s.rate_us_url, "");
    EXPECT_EQ(s.privacy_pass_phrase, "");
    EXPECT_EQ(s.application_identifier, "");
    EXPECT_TRUE(s.ad_ids.empty());
}

TEST_F(BuildSettingsTest, ShippedFileIsCompleteAndItsPassPhraseStaysOutOfTheLog) {
    const char* assets = std::getenv("RR_ASSETS");
    ASSERT_NE(assets, nullptr);
    BuildSettings s =
        load_build_settings(std::filesystem::path(assets) / "build-settings.json", log);
    EXPECT_FALSE(capture.contains_error("")) << capture.lines().front().text;

    for (const std::string* v : {&s.rate_us_url, &s.more_games_url, &s.privacy_policy_url})
        EXPECT_TRUE(v->starts_with("https://")) << *v;
    EXPECT_EQ(s.store_app_prefix, "market://details?id=");
    EXPECT_EQ(s.store_publisher_prefix, "market://search?q=pub:");
    EXPECT_FALSE(s.publisher_name.empty());
    EXPECT_EQ(s.application_identifier, "com.robotrescue.game");
    ASSERT_EQ(s.privacy_pass_phrase.size(), 16u);
    for (char c : s.privacy_pass_phrase) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
    for (const char* id : {"banner", "interstitial", "rewarded", "app_open", "mediation_app_key"})
        EXPECT_FALSE(s.ad_ids[id].empty()) << id;
    EXPECT_FALSE(logged_anywhere(s.privacy_pass_phrase));
}

TEST_F(BuildSettingsTest, MissingOrMalformedFileGivesDefaultsWithAnErrorLine) {
    BuildSettings missing = load_build_settings(dir / "nowhere.json", log);
    expect_defaults(missing);
    EXPECT_TRUE(capture.contains_error("cannot read"));
    EXPECT_TRUE(capture.contains_error("nowhere.json: No such file or directory; using defaults"));

    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", "{\"rate_us_url\": \"https://robotrescue.example\""},
        {"stops inside the pass phrase", "{\"privacy_pass_phrase\": \"Zq81LmWp04XrTb3Y"},
        {"control byte inside the pass phrase",
         "{\"privacy_pass_phrase\": \"Zq81LmWp\x01"
         "04XrTb3Y\"}"},
        {"an array", "[\"https://robotrescue.example\"]"},
        {"a bare string", "\"Zq81LmWp04XrTb3Y\""},
        // The parser's message for these quotes the number; the position is all we log.
        {"number out of range in an unknown field",
         "{\"privacy_pass_phrase\": \"Zq81LmWp04XrTb3Y\", \"colour\": 1e400}"},
        {"number out of range glued to the pass phrase",
         "{\"privacy_pass_phrase\": \"Zq81LmWp04XrTb3Y\", \"Zq81LmWp04XrTb3Y\": -9e99999}"},
    };
    for (auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        capture.clear();
        expect_defaults(load_text(text));
        EXPECT_TRUE(capture.contains_error("using defaults"));
        EXPECT_FALSE(logged_anywhere("Zq81LmWp")) << capture.lines().front().text;
    }
    EXPECT_TRUE(capture.contains_error("(a number out of range at byte 72)"))
        << capture.lines().front().text;
}

TEST_F(BuildSettingsTest, FileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    rr::testing::Fifo fifo(dir / "fifo.json");
    std::filesystem::create_directory(dir / "folder.json");
    for (const char* name : {"fifo.json", "folder.json"}) {
        SCOPED_TRACE(name);
        capture.clear();
        const auto start = std::chrono::steady_clock::now();
        expect_defaults(load_build_settings(dir / name, log));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(
            capture.contains_error(std::string(name) + ": not a regular file; using defaults"));
    }
}

TEST_F(BuildSettingsTest, FieldsOfTheWrongKindKeepTheirDefaults) {
    BuildSettings s = load_text(R"({
        "rate_us_url": 5,
        "more_games_url": "https://robotrescue.example/games",
        "privacy_policy_url": null,
        "store_app_prefix": ["market://details?id="],
        "publisher_name": "Robot Rescue Studio",
        "privacy_pass_phrase": "short1",
        "application_identifier": "com.robotrescue.game",
        "ad_ids": {"banner": 7, "app_open": "ca-app-pub-0000000000000000/1000000004"},
        "colour": "blue"
    })");
    EXPECT_EQ(s.rate_us_url, "");
    EXPECT_EQ(s.more_games_url, "https://robotrescue.example/games");
    EXPECT_EQ(s.privacy_policy_url, "");
    EXPECT_EQ(s.store_app_prefix, "market://details?id=");
    EXPECT_EQ(s.store_publisher_prefix, "market://search?q=pub:");
    EXPECT_EQ(s.publisher_name, "Robot Rescue Studio");
    EXPECT_EQ(s.application_identifier, "com.robotrescue.game");
    EXPECT_EQ(s.ad_ids, (std::map<std::string, std::string>{
                            {"app_open", "ca-app-pub-0000000000000000/1000000004"}}));

    for (const char* line :
         {"\"rate_us_url\" in", "\"privacy_policy_url\" in", "\"store_app_prefix\" in",
          "has no \"store_publisher_prefix\"", "\"ad_ids.banner\" in",
          "must be 16 letters and digits", "unknown field \"colour\""})
        EXPECT_TRUE(capture.contains_error(line)) << line;
    EXPECT_FALSE(logged_anywhere("short1"));
    EXPECT_FALSE(capture.contains_error("more_games_url"));
}

}  // namespace
}  // namespace rr::platform
