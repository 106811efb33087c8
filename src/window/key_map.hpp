#pragma once
// The keyboard in the window: which key does what, and the virtual axes the keys held
// down add up to. W/A/S/D or the arrows steer (the robot, or the car's throttle and
// steering), Shift sprints, Space jumps, F takes off and lands, E and Q climb and sink
// while flying, and the key left of 1 (or F1) opens the console.

#include <SDL_scancode.h>

#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace rr::window {

enum class KeyAction { Left, Right, Forward, Back, Sprint, Jump, Fly, Climb, Descend, Console };

struct KeyBinding {
    SDL_Scancode key;
    KeyAction action;
    std::string_view label;  // for the README and the help line
};

const std::vector<KeyBinding>& key_bindings();
// The action of `key`, or nothing for a key without one.
const KeyBinding* binding_of(SDL_Scancode key);

struct AxisValue {
    std::string_view name;
    float value;
};

// The keys held down, and the axes they make.
class KeyboardAxes {
  public:
    // A key went down or up; true when that changes the axes.
    bool press(SDL_Scancode key);
    bool release(SDL_Scancode key);
    void release_all() {
        held_.clear();
        keys_.clear();
    }
    bool held(KeyAction action) const;

    // "Horizontal" and "Vertical" (-1, 0 or 1), "Sprint", "Jump", "Fly" and "Lift" (-1..1).
    std::array<AxisValue, 6> axes() const;

  private:
    std::multiset<KeyAction> held_;
    std::set<SDL_Scancode> keys_;
};

}  // namespace rr::window
