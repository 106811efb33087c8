#pragma once
// `robot-rescue monkey`: starts the game at its first scene and taps at random among what
// can be tapped on the screen now, and now and then at a random point, on a stick held at
// a random slant, or leaves the game and comes back. It stops at the first failure:
//   - a runtime error line in the game's log (a caught exception is one);
//   - a store that does not reopen with what the game last held, when the game quits
//     (then the game is started again) and at the end;
//   - a dead end: nothing to tap and nothing on the screen changing for 60 s;
//   - a crash, which is reported on the way down.
// A failure prints the seed and the last 20 actions, so that the run can be replayed.

#include "app/options.hpp"
#include "engine/scene.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace rr::bot {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    long taps = 1000;
    bool trace = false;  // print every action as it is taken
};

// 0: the taps ran without a failure; 1: a failure (printed on `err`); 2: the game could not
// start.
int run_monkey(app::HostOptions host_options, platform::BuildList build_list,
               const MonkeyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rr::bot
