/*
 * Turns the JSON text of the settings into a BuildSettings, starting from the defaults and
 * overwriting only what the text supplies correctly. load_build_settings fetches the bytes and
 * hands them to parse_build_settings, which fills the plain strings through the kFields table,
 * then the ad identifiers, then reports keys it does not know. Problems end up as log lines rather
 * than as a result code, so a caller gets usable settings either way. When the text does not
 * parse, a second pass over it finds the place to report.
 */
#include "services/device/build_settings_file.hpp"

#include "services/device/regular_file.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <optional>

namespace rr::platform {

namespace {

using nlohmann::json;

// Pairs a JSON key with a pointer to the member it fills, so that one loop can read the string
// settings.
struct Field {
    const char* name;
    std::string BuildSettings::*member;
};

// Both loops in parse_build_settings run over this table. A new string setting needs a row here,
// otherwise its key is reported as unknown and its value is never stored.
constexpr Field kFields[] = {
    {"rate_us_url", &BuildSettings::rate_us_url},
    {"more_games_url", &BuildSettings::more_games_url},
    {"privacy_policy_url", &BuildSettings::privacy_policy_url},
    {"store_app_prefix", &BuildSettings::store_app_prefix},
    {"store_publisher_prefix", &BuildSettings::store_publisher_prefix},
    {"publisher_name", &BuildSettings::publisher_name},
    {"privacy_pass_phrase", &BuildSettings::privacy_pass_phrase},
    {"application_identifier", &BuildSettings::application_identifier},
};
constexpr const char* kAdIds = "ad_ids";
constexpr std::size_t kPassPhraseLength = 16;
// A settings file is a few hundred bytes; anything this large is not one.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// The id nlohmann's JSON library gives its exception for a number that overflows a double, such as
// 1e999.
constexpr int kNumberOutOfRange = 406;

// Where a text that failed to parse went wrong, and whether it was a number too large for
// a double. Only these go to the log: the parser's own messages quote the text it stopped
// in, which may be the pass phrase.
struct ParseFailure {
    std::size_t byte = 0;
    bool number_out_of_range = false;
};

// Follows a parse without building anything, to find where it fails.
class FailureFinder final : public nlohmann::json_sax<json> {
  public:
    // Stays empty until parse_error is called, which lets the caller tell "no failure seen" from a
    // failure at byte 0.
    std::optional<ParseFailure> failure;

    // Returning true from these callbacks tells the parser to carry on; the values themselves are
    // dropped.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Keeps the position and the exception's id but not its text, which could quote the file.
        // Returning false ends the parse.
        failure = ParseFailure{position, e.id == kNumberOutOfRange};
        return false;
    }
};

// Parses the text again with callbacks alone, so it is worth calling only after a normal parse has
// failed. If no failure was recorded, the result is byte 0 and no range error.
ParseFailure find_parse_failure(std::string_view text) {
    FailureFinder finder;
    try {
        json::sax_parse(text, &finder);
    } catch (const json::exception&) {
    }
    return finder.failure.value_or(ParseFailure{});
}

bool is_pass_phrase(const std::string& s) {
    if (s.size() != kPassPhraseLength) return false;
    // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
    // may hold. The test against 0x7f rejects letters that a locale might add beyond ASCII.
    for (unsigned char c : s)
        if (!std::isalnum(c) || c > 0x7f) return false;
    return true;
}

}  // namespace

BuildSettings default_build_settings() {
    BuildSettings s;
    s.store_app_prefix = "market://details?id=";
    s.store_publisher_prefix = "market://search?q=pub:";
    return s;
}

BuildSettings parse_build_settings(std::string_view text, const std::string& where, Log& log) {
    BuildSettings settings = default_build_settings();
    // Without exceptions: a number too large for a double is an error like any other.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a failed parse shows up only as a discarded value, so this test has to
    // come before any other use of doc.
    if (doc.is_discarded()) {
        const ParseFailure failure = find_parse_failure(text);
        log.errorf("build settings: {} is not valid JSON ({} at byte {}); using defaults", where,
                   failure.number_out_of_range ? "a number out of range" : "error", failure.byte);
        return settings;
    }
    // Valid JSON may also be an array or a bare value. The key lookups below rely on having an
    // object.
    if (!doc.is_object()) {
        log.errorf("build settings: {} must hold one JSON object; using defaults", where);
        return settings;
    }

    for (const Field& f : kFields) {
        auto it = doc.find(f.name);
        if (it == doc.end()) {
            log.errorf("build settings: {} has no \"{}\"; using the default", where, f.name);
        } else if (!it->is_string()) {
            log.errorf("build settings: \"{}\" in {} must be a string; using the default", f.name,
                       where);
        } else {
            // Reached only for a string, so the typed get cannot fail. In the other branches the
            // member keeps the value from default_build_settings.
            settings.*f.member = it->get<std::string>();
        }
    }
    // A phrase of the wrong form is reported but kept in the settings. An empty one, which is also
    // the default, is passed over without a line. The message gives the expected form and never
    // the phrase.
    if (!settings.privacy_pass_phrase.empty() && !is_pass_phrase(settings.privacy_pass_phrase))
        log.errorf(
            "build settings: \"privacy_pass_phrase\" in {} must be {} letters and digits; "
            "the privacy text will not decipher",
            where, kPassPhraseLength);

    if (auto it = doc.find(kAdIds); it == doc.end()) {
        log.errorf("build settings: {} has no \"{}\"; no ad identifiers", where, kAdIds);
    } else if (!it->is_object()) {
        log.errorf("build settings: \"{}\" in {} must be an object of strings; no ad identifiers",
                   kAdIds, where);
    } else {
        // Entries are judged one by one: a value that is not a string loses only its own entry,
        // and the rest are still stored.
        for (auto& [name, value] : it->items()) {
            if (value.is_string())
                settings.ad_ids[name] = value.get<std::string>();
            else
                log.errorf("build settings: \"{}.{}\" in {} must be a string; left out", kAdIds,
                           name, where);
        }
    }

    // Catches misspelt keys. A key counts as known if it is the ad identifiers' key or has a row
    // in kFields; the others are logged and change nothing.
    for (auto& [name, value] : doc.items()) {
        bool known = name == kAdIds;
        for (const Field& f : kFields) known = known || name == f.name;
        if (!known) log.errorf("build settings: unknown field \"{}\" in {} ignored", name, where);
    }
    log.infof("build settings: read {}", where);
    return settings;
}

BuildSettings load_build_settings(const std::filesystem::path& path, Log& log) {
    const std::string where = path.string();
    std::string text, why;
    if (!read_regular_file(where, kMaxFileBytes, text, why)) {
        log.errorf("build settings: cannot read {}: {}; using defaults", where, why);
        return default_build_settings();
    }
    return parse_build_settings(text, where, log);
}

}  // namespace rr::platform
