#pragma once
// Where the host keeps the player's data and finds the shipped content, and the device
// services it plugs into the engine (the settings store, the link opener).

#include "app/options.hpp"
#include "engine/application.hpp"
#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/settings_store.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace rr::platform {

class Engine;

}  // namespace rr::platform

namespace rr::app {

// $XDG_DATA_HOME/robot-rescue when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/robot-rescue; empty when neither is known.
std::filesystem::path default_data_dir(const char* xdg_data_home, const char* home);
std::filesystem::path default_data_dir();  // from the environment

// The settings store kept in `data_dir` (settings.db), which is created when missing.
// nullptr, with the reason in `error`, when the folder cannot be made.
std::unique_ptr<platform::SettingsStore> open_settings_store(const std::filesystem::path& data_dir,
                                                             platform::Log& log,
                                                             const platform::UtcClock& utc,
                                                             std::string& error);

// The opener the engine hands links to: web and store links only, launched on the
// desktop when `open_links`, else logged.
std::unique_ptr<platform::LinkOpener> make_link_opener(bool open_links, platform::Log& log);

// Where the shipped content is when --assets does not say: share/robot-rescue beside the
// installed program (<prefix>/bin/robot-rescue -> <prefix>/share/robot-rescue) when that
// folder holds the build settings, else `build_tree_assets`, the source tree's folder.
std::filesystem::path default_assets_dir(const std::filesystem::path& executable,
                                         const std::filesystem::path& build_tree_assets);
// The running program's own file; empty when the system does not say.
std::filesystem::path executable_path();

// The build's settings file inside the shipped content.
std::filesystem::path build_settings_path(const std::filesystem::path& assets);

// The house ad network's creatives inside the shipped content.
std::filesystem::path house_ads_path(const std::filesystem::path& assets);

// The streaming-assets folder inside the shipped content: <assets>/StreamingAssets when
// that folder exists, else <assets> itself.
std::string streaming_assets_path(const std::filesystem::path& assets);

// The cloud services' settings file inside the shipped content.
std::filesystem::path cloud_settings_path(const std::filesystem::path& assets);

// Puts the host's cloud services into the engine: the dependency check answering as
// `options` say, the remote-config client over the options' document (else the one the
// shipped cloud settings name) keeping its activated values in `data_dir`, and push
// messaging for the shipped sender, which receives a fresh registration token now.
void set_up_cloud_services(platform::Engine& engine, const HostOptions& options,
                           const std::filesystem::path& data_dir);

// A random registration token (64 hexadecimal digits).
std::string new_registration_token();

}  // namespace rr::app
