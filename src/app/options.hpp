#pragma once
// The settings of one run of the host.

#include "engine/application.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr::app {

// Which of the standard streams are a terminal. The console edits lines, prompts and
// shows a progress line only on a terminal, and colours only a terminal's output.
struct TerminalInfo {
    bool input = false;   // standard input
    bool output = false;  // standard output
    bool errors = false;  // standard error
    bool colour = false;  // colours wanted (not NO_COLOR, not a dumb terminal)
};

// Looks at the process's own standard streams and environment.
TerminalInfo detect_terminal();
// The ad network the game gets: the house network of our own ads, or none (nothing ever
// fills).
enum class AdNetworkChoice { House, None };

struct HostOptions {
    std::vector<std::string> scripts;   // scripts to run one after the other; none: the console
    std::string script;                 // the one script a host runs (the runner sets it)
    std::string junit;                  // where the script runner writes its JUnit report
    std::string data_dir;               // where the settings store lives; empty: default_data_dir()
    std::string assets;                 // the shipped content
    int fps = 60;                       // frames per second of game time
    std::optional<std::uint64_t> seed;  // none: the engine's fixed default
    platform::PlatformKind platform = platform::PlatformKind::Desktop;
    bool quiet = false;       // keep the game's log off the output
    bool open_links = false;  // hand links to the desktop instead of only logging them
    TerminalInfo terminal;    // the console's streams
    bool window = false;      // play in a window instead of on the console alone
    int width = 1280;         // of the window and of screenshots, in pixels
    int height = 720;
    bool cloud_available = true;  // false: the cloud services' dependency check fails
    std::string remote_config;    // the remote-config document; empty: the build's
    AdNetworkChoice ads = AdNetworkChoice::House;
    int wheel_variant = -1;  // the reward wheel's variant on every visit; -1: a random one
    std::string audio_out;  // a WAV file to record the game's sound into; empty: none
};

}  // namespace rr::app
