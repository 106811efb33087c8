#pragma once
// Run-wide values that one scene leaves for the next without storing them.

#include "engine/run_statics.hpp"

namespace rr {

// The look chosen on the vehicle selection screen: an index into the mission's
// selectable robot looks. 0 when the program starts; never stored.
struct GunSelection {
    static inline int activeObjectIdx = 0;
};

// Set when a mission ends (won or lost); the ad manager then asks for the
// cross-promotion dialogue when an interstitial closes. Never cleared during a run.
struct GameConstant {
    static inline bool showCPTrigger = false;
};

// Put back as the program starts, for every new run.
inline const bool run_state_run_start =
    platform::keep_run_start(GunSelection::activeObjectIdx, GameConstant::showCPTrigger);

}  // namespace rr
