#pragma once
// The one hit test of the screen. The console's taps, the window's clicks, the on-screen
// controls and the tests all ask it what a finger at a point lands on, so a panel, a
// full-screen ad or anything else drawn on top takes the touches below it.

#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>

namespace rr::platform {

class Button;
class Engine;
class GameObject;
class Graphic;

struct TouchHit {
    glm::vec2 point{0.0f};  // on the reference screen
    // The topmost raycast target at the point: on the topmost canvas that has one there,
    // the last one drawn (children over their parent, later siblings over earlier ones).
    // Hidden objects and disabled graphics take no part. nullptr: nothing takes the touch.
    Graphic* graphic = nullptr;
    // Where the tap goes: the nearest enabled button on the graphic's object or above it
    // on its canvas. nullptr: the graphic swallows the tap.
    Button* button = nullptr;
};

TouchHit hit_test(const Engine& engine, glm::vec2 point);

// A tap at `point`: the button the hit test gives is clicked (which does nothing unless it
// is interactable). Returns the hit.
TouchHit tap_at(Engine& engine, glm::vec2 point);

// The hit test at the centre of `o`'s rectangle; nothing is hit when `o` is not on a canvas.
TouchHit hit_at_centre(const GameObject& o);

// Whether `hit` lands on `o`: on a graphic of `o` or of one of its children, and not taken
// by a button inside `o` other than `o`'s own.
bool lands_on(const TouchHit& hit, const GameObject& o);

// `o` is shown and a touch at its centre lands on it: what on-screen controls ask before
// they pass on the player's hold, and what a tap on `o` needs.
bool uncovered(const GameObject& o);

// Taps `o` the way the console and the tests aim at it: at the centre of its rectangle, and
// only when that tap lands on `o`. True when `o`'s button took it and was clickable
// (interactable); `hit`, when given, receives what the tap met.
bool tap(GameObject& o, TouchHit* hit = nullptr);

}  // namespace rr::platform
