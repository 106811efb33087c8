/*
 * Turns key presses into axis values by way of one table of bindings. A press or release looks its
 * key up there and updates two collections together: the set of keys that are down, and a multiset
 * of actions with one entry for each of those keys. The axes are worked out from the multiset
 * alone, so a key event has to be applied before they are read.
 */
#include "window/key_map.hpp"

#include <algorithm>

namespace rr::window {

const std::vector<KeyBinding>& key_bindings() {
    // Built on the first call and const from then on, so the pointers binding_of returns into it
    // stay valid.
    static const std::vector<KeyBinding> table = {
        {SDL_SCANCODE_W, KeyAction::Forward, "W"},
        {SDL_SCANCODE_UP, KeyAction::Forward, "Up"},
        {SDL_SCANCODE_S, KeyAction::Back, "S"},
        {SDL_SCANCODE_DOWN, KeyAction::Back, "Down"},
        {SDL_SCANCODE_A, KeyAction::Left, "A"},
        {SDL_SCANCODE_LEFT, KeyAction::Left, "Left"},
        {SDL_SCANCODE_D, KeyAction::Right, "D"},
        {SDL_SCANCODE_RIGHT, KeyAction::Right, "Right"},
        {SDL_SCANCODE_LSHIFT, KeyAction::Sprint, "Shift"},
        {SDL_SCANCODE_RSHIFT, KeyAction::Sprint, "Shift"},
        {SDL_SCANCODE_SPACE, KeyAction::Jump, "Space"},
        {SDL_SCANCODE_F, KeyAction::Fly, "F"},
        {SDL_SCANCODE_E, KeyAction::Climb, "E"},
        {SDL_SCANCODE_Q, KeyAction::Descend, "Q"},
        {SDL_SCANCODE_GRAVE, KeyAction::Console, "`"},
        {SDL_SCANCODE_F1, KeyAction::Console, "F1"},
    };
    return table;
}

const KeyBinding* binding_of(SDL_Scancode key) {
    const auto& table = key_bindings();
    auto it = std::find_if(table.begin(), table.end(),
                           [key](const KeyBinding& b) { return b.key == key; });
    return it == table.end() ? nullptr : &*it;
}

bool KeyboardAxes::press(SDL_Scancode key) {
    const KeyBinding* b = binding_of(key);
    if (!b || b->action == KeyAction::Console) return false;
    if (!keys_.insert(key).second) return false;  // a key repeat
    held_.insert(b->action);
    return true;
}

bool KeyboardAxes::release(SDL_Scancode key) {
    const KeyBinding* b = binding_of(key);
    if (!b || keys_.erase(key) == 0) return false;
    // Erases one entry by iterator; erasing by value would drop them all, and letting go of W with
    // Up still down would stop Forward. The find cannot miss, since the key was in keys_ and press
    // fills both.
    held_.erase(held_.find(b->action));
    return true;
}

bool KeyboardAxes::held(KeyAction action) const {
    return held_.count(action) > 0;
}

std::array<AxisValue, 6> KeyboardAxes::axes() const {
    auto pair = [this](KeyAction plus, KeyAction minus) {
        // Opposite actions cancel: Right and Left together give 1 - 1 = 0.
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    return {{
        {"Horizontal", pair(KeyAction::Right, KeyAction::Left)},
        {"Vertical", pair(KeyAction::Forward, KeyAction::Back)},
        {"Sprint", held(KeyAction::Sprint) ? 1.0f : 0.0f},
        {"Jump", held(KeyAction::Jump) ? 1.0f : 0.0f},
        {"Fly", held(KeyAction::Fly) ? 1.0f : 0.0f},
        {"Lift", pair(KeyAction::Climb, KeyAction::Descend)},
    }};
}

}  // namespace rr::window
