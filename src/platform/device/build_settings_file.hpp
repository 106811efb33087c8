#pragma once
// Reading the build's settings from assets/build-settings.json, once at start-up.

#include "platform/build_settings.hpp"
#include "platform/log.hpp"

#include <filesystem>

namespace rr::platform {

// The settings a build without its file runs with: the store's deep-link prefixes, and
// no links, names, pass phrase or ad identifiers.
BuildSettings default_build_settings();

// Reads the settings file. A missing or malformed file logs an error line and gives the
// defaults; a field that is missing or of the wrong kind logs an error line and keeps its
// default. The pass phrase never reaches the log, not even inside a parse error.
BuildSettings load_build_settings(const std::filesystem::path& path, Log& log);

}  // namespace rr::platform
