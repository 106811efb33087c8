#pragma once
// The settings of one run of the host.

#include "platform/application.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace rr::app {

// The ad network the game gets: the house network of our own ads, or none (nothing ever
// fills).
enum class AdNetworkChoice { House, None };

struct HostOptions {
    std::string script;                 // a script to run; empty: the console
    std::string data_dir;               // where the settings store lives; empty: default_data_dir()
    std::string assets;                 // the shipped content
    int fps = 60;                       // frames per second of game time
    std::optional<std::uint64_t> seed;  // none: the engine's fixed default
    platform::PlatformKind platform = platform::PlatformKind::Desktop;
    bool quiet = false;       // keep the game's log off the output
    bool open_links = false;  // hand links to the desktop instead of only logging them
    bool window = false;      // play in a window instead of on the console alone
    int width = 1280;         // of the window and of screenshots, in pixels
    int height = 720;
    AdNetworkChoice ads = AdNetworkChoice::House;
};

}  // namespace rr::app
