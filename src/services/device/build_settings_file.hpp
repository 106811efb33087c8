#pragma once
// Reading the build's settings from assets/build-settings.json, once at start-up.

#include "engine/build_settings.hpp"
#include "engine/log.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace rr::platform {

// The settings a build without its file runs with: the store's deep-link prefixes, and
// no links, names, pass phrase or ad identifiers.
BuildSettings default_build_settings();

// Reads the settings file. A missing or malformed file, or one that is no regular file,
// logs an error line and gives the defaults; a field that is missing or of the wrong kind
// logs an error line and keeps its default. The pass phrase never reaches the log, not
// even inside a parse error: only the byte where parsing stopped is logged.
BuildSettings load_build_settings(const std::filesystem::path& path, Log& log);

// The same from the file's text; `where` names the file in the log lines.
BuildSettings parse_build_settings(std::string_view text, const std::string& where, Log& log);

}  // namespace rr::platform
