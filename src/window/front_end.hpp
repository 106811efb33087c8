#pragma once
// robot-rescue's front ends over the host: with --window the game plays in an SDL2
// window (the game thread runs the frames, the main thread draws them); without it the
// console and scripts run as before, and screenshots are drawn offscreen.

#include <istream>

namespace rr::app {
class CommandLine;
class Host;
}  // namespace rr::app

namespace rr::window {

void install_front_end(app::CommandLine& command_line);
int run_front_end(app::Host& host, std::istream& in);

}  // namespace rr::window
