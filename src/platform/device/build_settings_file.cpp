/*
 * Turns a JSON file into a BuildSettings, starting from the defaults and overwriting one field at
 * a time. A table pairs each plain text field's JSON name with its member, and the same table
 * drives both the reading and the search for unknown names. Trouble with the file as a whole
 * returns the defaults early, whereas trouble with one field is logged and the rest is still read.
 * Callers get a usable object either way and learn of problems only through the log.
 */
#include "platform/device/build_settings_file.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rr::platform {

namespace {

using nlohmann::json;

// Ties a JSON name to the member it fills. A new text setting needs just a row in kFields to be
// read, reported when missing and accepted as known.
struct Field {
    const char* name;
    std::string BuildSettings::*member;
};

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

// Accepts exactly 16 ASCII letters or digits. The unsigned char matters because std::isalnum is
// undefined for negative values, and the 0x7f limit shuts out letters that a locale may add above
// ASCII.
bool is_pass_phrase(const std::string& s) {
    if (s.size() != kPassPhraseLength) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) || c > 0x7f) return false;
    return true;
}

}  // namespace

// Sets only the two store prefixes; the other fields stay as BuildSettings initialises them.
BuildSettings default_build_settings() {
    BuildSettings s;
    s.store_app_prefix = "market://details?id=";
    s.store_publisher_prefix = "market://search?q=pub:";
    return s;
}

BuildSettings load_build_settings(const std::filesystem::path& path, Log& log) {
    BuildSettings settings = default_build_settings();
    const std::string where = path.string();

    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.errorf("build settings: cannot read {}: {}; using defaults", where,
                   std::strerror(errno));
        return settings;
    }
    std::stringstream text;
    text << in.rdbuf();

    json doc;
    try {
        // The only step here that reports bad syntax by throwing, so the try covers nothing else.
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        // Only the position: the parser's own message quotes the text it stopped in,
        // which may be the pass phrase.
        log.errorf("build settings: {} is not valid JSON (error at byte {}); using defaults", where,
                   e.byte);
        return settings;
    }
    // Valid JSON may still be an array or a bare value, and the lookups by name below need an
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
            // Writes through the member pointer, so for "rate_us_url" this assigns
            // settings.rate_us_url.
            settings.*f.member = it->get<std::string>();
        }
    }
    // Only warns: the phrase is kept as read. An empty one is passed over here, and the message
    // gives the required length but not the phrase.
    if (!settings.privacy_pass_phrase.empty() && !is_pass_phrase(settings.privacy_pass_phrase))
        log.errorf(
            "build settings: \"privacy_pass_phrase\" in {} must be {} letters and digits; "
            "the privacy text will not decipher",
            where, kPassPhraseLength);

    // Unlike the text fields, this one is an object with free names, so it is handled apart from
    // the table. A bad entry is dropped alone: {"x": "1", "y": 2} keeps x and logs y.
    if (auto it = doc.find(kAdIds); it == doc.end()) {
        log.errorf("build settings: {} has no \"{}\"; no ad identifiers", where, kAdIds);
    } else if (!it->is_object()) {
        log.errorf("build settings: \"{}\" in {} must be an object of strings; no ad identifiers",
                   kAdIds, where);
    } else {
        for (auto& [name, value] : it->items()) {
            if (value.is_string())
                settings.ad_ids[name] = value.get<std::string>();
            else
                log.errorf("build settings: \"{}.{}\" in {} must be a string; left out", kAdIds,
                           name, where);
        }
    }

    // Catches misspelt names, which would otherwise show up only as a missing field. kAdIds is
    // tested separately because it has no row in the table.
    for (auto& [name, value] : doc.items()) {
        bool known = name == kAdIds;
        for (const Field& f : kFields) known = known || name == f.name;
        if (!known) log.errorf("build settings: unknown field \"{}\" in {} ignored", name, where);
    }
    log.infof("build settings: read {}", where);
    return settings;
}

}  // namespace rr::platform
