#pragma once
// The cloud services' settings of the build, shipped as assets/cloud-settings.json:
//   {"remote_config": "remote-config.json", "push_sender": "..."}
// A relative "remote_config" names a file beside the settings file.

#include "engine/log.hpp"

#include <filesystem>
#include <string>

namespace rr::platform {

struct CloudSettings {
    std::string remote_config;  // link or path of the parameter document
    std::string push_sender;    // the sender of this game's own push messages
};

// A missing or unreadable file, or a field of the wrong kind, is logged and left empty.
CloudSettings load_cloud_settings(const std::filesystem::path& file, Log& log);

}  // namespace rr::platform
