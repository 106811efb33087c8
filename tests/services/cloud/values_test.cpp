// Remote values read as switches and numbers, defaults in their text form, the parameter
// document and the cloud settings file.

#include "services/cloud/bounded_json.hpp"
#include "services/cloud/cloud_settings_file.hpp"
#include "services/cloud/parameter_document.hpp"
#include "services/cloud/remote_config.hpp"

#include "support/temp_dir.hpp"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

namespace rr::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

TEST(RemoteConfigValue, ReadsTextAsSwitchAndNumbers) {
    struct Case {
        const char* text;
        std::optional<bool> as_bool;
        std::optional<std::int64_t> as_long;
        std::optional<double> as_double;
    };
    // Each reading stands alone. "60" is a number but no switch, while "1" and "0" are both.
    // "60.0" reads as an integer because nothing is lost, "60.5" doesn't. Empty text is false and
    // zero. "1e30" fits a double but not 64 bits, and "1e400" fits neither. The largest 64-bit
    // integer must come back exactly, which a detour through double would spoil by rounding it up
    // to 2^63, out of range.
    const Case cases[] = {
        {"60", std::nullopt, 60, 60.0},
        {"60.0", std::nullopt, 60, 60.0},
        {"60.5", std::nullopt, std::nullopt, 60.5},
        {" -3 ", std::nullopt, -3, -3.0},
        {"+7", std::nullopt, 7, 7.0},
        {"1", true, 1, 1.0},
        {"0", false, 0, 0.0},
        {"", false, 0, 0.0},
        {"TRUE", true, std::nullopt, std::nullopt},
        {"off", false, std::nullopt, std::nullopt},
        {"soon", std::nullopt, std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt, std::nullopt},
        {"9223372036854775807", std::nullopt, INT64_MAX, 9.223372036854775807e18},
        {"1e30", std::nullopt, std::nullopt, 1e30},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteConfigValue v(c.text, RemoteValueSource::Remote);
        EXPECT_EQ(v.as_bool(), c.as_bool);
        EXPECT_EQ(v.as_long(), c.as_long);
        EXPECT_EQ(v.as_double(), c.as_double);
    }
}

TEST(RemoteConfigValue, DefaultsReadInTheirShortestTextForm) {
    EXPECT_EQ(default_text(false), "false");
    EXPECT_EQ(default_text(true), "true");
    // No decimal part is written for a whole number, which matches how the same number would be
    // written in a document.
    EXPECT_EQ(default_text(60.0), "60");
    EXPECT_EQ(default_text(0.25), "0.25");
    EXPECT_EQ(default_text(std::string("QMX583")), "QMX583");
    EXPECT_EQ(RemoteConfigValue(default_text(60.0), RemoteValueSource::Default).as_long(), 60);
}

// The zone belongs to the whole process, so it is set back to UTC at the end for the tests that
// follow. `tzset` makes the C library take up each change.
TEST(RemoteConfigValue, TimesAreWrittenInLocalTime) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(date_time_text(1'767'225'600'000), "2026-01-01 00:00:00");
    ::setenv("TZ", "UTC-2", 1);  // two hours east
    ::tzset();
    // POSIX zone strings count hours west of UTC as positive, so "UTC-2" lies east and the same
    // instant reads 02:00.
    EXPECT_EQ(date_time_text(1'767'225'600'000), "2026-01-01 02:00:00");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

TEST(ParameterDocument, TakesEveryKindOfValueAsText) {
    std::string error;
    // Objects and lists become compact JSON text. The null is left out and reported as a problem
    // without failing the document, and members beside "parameters" are ignored.
    auto doc = read_parameter_document(
        R"({"parameters": {"flag": false, "count": 60, "ratio": 0.5, "name": "QMX583",
            "json": {"xpromo_campaigns": [{"campaign_name": "A"}]}, "list": [1, "two"],
            "gone": null}, "other": 1})",
        error);
    ASSERT_TRUE(doc) << error;
    // The values iterate in key order, not document order, so "count" comes before "flag" here.
    EXPECT_THAT(
        doc->values,
        ElementsAre(Pair("count", "60"), Pair("flag", "false"),
                    Pair("json", R"({"xpromo_campaigns":[{"campaign_name":"A"}]})"),
                    Pair("list", R"([1,"two"])"), Pair("name", "QMX583"), Pair("ratio", "0.5")));
    EXPECT_THAT(doc->problems, ElementsAre(HasSubstr("\"gone\" has no value")));
}

TEST(ParameterDocument, RefusesWhatIsNoDocument) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The second text holds a byte that is not valid UTF-8, and the third a number whose exponent
    // is far beyond a double. Both are refused while parsing. A "parameters" member that is a list
    // is treated like a missing one.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"parameters\": {\"a\": \"\xff\"}}", "not valid JSON"},
        {R"({"parameters": {"n": -922300001275E7214322}})", "not valid JSON"},
        {"[1]", "not a JSON object"},
        {"{}", "no \"parameters\" object"},
        {R"({"parameters": [1]})", "no \"parameters\" object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(read_parameter_document(c.text, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Brackets nested `depth` deep around `inner`.
std::string nested(int depth, const std::string& inner = "1") {
    // For example, nested(2) gives [[1]]. The depth must not be negative, since the cast would
    // turn it into a huge length.
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParameterDocument, NestingIsBoundedBeforeAnyValueIsWrittenBack) {
    // The document and its parameters take two levels of the bound.
    const int deepest_value = kMaxJsonDepth - 2;
    std::string error;
    auto doc = read_parameter_document(R"({"parameters": {"deep": )" + nested(deepest_value) + "}}",
                                       error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->values["deep"], nested(deepest_value));

    // The first depth is 63, one level too many. The second is so deep that recursing once per
    // level could exhaust the stack, so the bound has to apply before such a walk.
    for (int depth : {deepest_value + 1, 200'000}) {
        SCOPED_TRACE(depth);
        EXPECT_FALSE(
            read_parameter_document(R"({"parameters": {"deep": )" + nested(depth) + "}}", error));
        EXPECT_EQ(error, "nested deeper than 64 levels");
    }

    // A value made in memory is bounded too when it is written back as text.
    nlohmann::json value = 1;
    // Wraps the 1 in 64 arrays, exactly the bound. `array` is spelled out because braces around a
    // single json value may copy it instead of wrapping it.
    for (int i = 0; i < kMaxJsonDepth; ++i) value = nlohmann::json::array({value});
    EXPECT_EQ(bounded_json_text(value, error), nested(kMaxJsonDepth));
    // The 65th level tips it over, and no text is returned.
    value = nlohmann::json::array({value});
    EXPECT_FALSE(bounded_json_text(value, error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
}

TEST(CloudSettingsFile, ARelativeDocumentLiesBesideTheSettings) {
    rr::testing::TempDir dir;
    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    rr::testing::write_file(dir / "cloud.json",
                            R"({"remote_config": "remote-config.json", "push_sender": "42"})");
    CloudSettings s = load_cloud_settings(dir / "cloud.json", log);
    // The path is resolved against the directory of the settings file, not the working directory.
    EXPECT_EQ(s.remote_config, (dir / "remote-config.json").string());
    EXPECT_EQ(s.push_sender, "42");

    rr::testing::write_file(
        dir / "cloud.json",
        R"({"remote_config": "https://config.example/doc.json", "push_sender": 42})");
    // A web link is kept as written. The numeric sender is logged and left empty without costing
    // the other setting.
    s = load_cloud_settings(dir / "cloud.json", log);
    EXPECT_EQ(s.remote_config, "https://config.example/doc.json");
    EXPECT_EQ(s.push_sender, "");
    EXPECT_TRUE(capture.contains_error("has no text \"push_sender\""));

    // A missing file yields empty settings and a logged error, not an exception.
    s = load_cloud_settings(dir / "missing.json", log);
    EXPECT_EQ(s.remote_config, "");
    EXPECT_TRUE(capture.contains_error("cannot read"));
}

}  // namespace
}  // namespace rr::platform
