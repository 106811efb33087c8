#pragma once
// robot-rescue's window front end: with --window the game plays in an SDL2 window (the
// game thread runs the frames, the main thread draws them); without it, screenshots are
// drawn offscreen. Built as the module the program loads on first use, or linked in.

#include "app/front_end.hpp"

// The front end's entry (app::kFrontEndEntry).
extern "C" rr::app::FrontEnd& rr_window_front_end();

namespace rr::window {

// Runs the started host with this front end linked in, as the program does with --window
// or without it.
int run_front_end(app::Host& host, std::istream& in);

}  // namespace rr::window
