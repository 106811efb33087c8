#pragma once
// The mouse on the screens, on the game thread: a press taps through the one hit test,
// as `tap-at` does, and a press on an on-screen control holds it: a stick follows the
// pointer (its axes from -1 to 1 across its face, y up), a hold button feeds 1 until
// the button is let go; a button pressed shows it until let go; a press on a scrolling
// text drags it.

#include "engine/object.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>

namespace rr::platform {

class Engine;

}  // namespace rr::platform

namespace rr::window {

class PointerInput {
  public:
    void press(platform::Engine& engine, glm::vec2 point);
    void move(platform::Engine& engine, glm::vec2 point);
    void release(platform::Engine& engine);

  private:
    platform::Ref<platform::OnScreenControl> held_;
    platform::Ref<platform::Button> held_button_;   // shown pressed until let go
    platform::Ref<platform::ScrollText> dragged_;   // follows the pointer up and down
    glm::vec2 last_{0.0f};
};

// The axes a stick feeds for a pointer at `point`, its face being `rect`: the offset from
// the centre over half the size, inside the unit circle.
glm::vec2 stick_axes(const platform::ScreenRect& rect, glm::vec2 point);

}  // namespace rr::window
