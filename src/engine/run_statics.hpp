#pragma once
// Game state kept in statics lives for a whole run of the program, across scene loads.
// Each static registers, in the header that defines it, how it starts a run; a host that
// starts the game again in the same process, and every test, begins a new run by putting
// them all back at once.
//
//   struct TIMER { static inline bool ispause = true; ... };
//   inline const bool timer_run_start = platform::keep_run_start(TIMER::ispause);

#include <functional>

namespace rr::platform {

// Registers a step that puts some statics back as a run starts. Returns true, so that a
// header can register from the initializer of an inline variable beside them.
bool on_run_start(std::function<void()> reset);

// Registers statics to be put back to the values they hold now. Called from a variable
// defined after them in the same header, that is their start value.
template <class... T>
bool keep_run_start(T&... statics) {
    return (on_run_start([&statics, start = statics] { statics = start; }) && ...);
}

// Puts every registered static back as it was when the program started.
void reset_run_statics();

}  // namespace rr::platform
