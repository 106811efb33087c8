#pragma once
// Settings keys of the player's progress: the chosen mode and level, and the highest
// unlocked level of each mode. All ints, 0 when missing.

namespace rr::prefkeys {

// Chosen game mode: 1 people rescue, 2 race on foot, 3 animal rescue; 0 before the
// first mode button.
inline constexpr char kMode[] = "Mode";
// Current level within the current mode, 0 to 9.
inline constexpr char kClevels[] = "Clevels";
// Highest unlocked level (0 to 9) of mode 1, 2 and 3.
inline constexpr char kLevels[] = "levels";
inline constexpr char kLevels2[] = "levels2";
inline constexpr char kLevels3[] = "levels3";

// The highest-unlocked-level key of `mode` (1 to 3); nullptr for any other mode.
constexpr const char* unlocked_levels_key(int mode) {
    switch (mode) {
        case 1:
            return kLevels;
        case 2:
            return kLevels2;
        case 3:
            return kLevels3;
        default:
            return nullptr;
    }
}

}  // namespace rr::prefkeys
