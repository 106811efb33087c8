/*
 * Gates input axes by whether the on-screen control that feeds them can be touched at the moment.
 * The two free functions extend this to a reference that may be empty or expired.
 */
#include "platform/kit/on_screen_control.hpp"

#include "platform/engine.hpp"
#include "platform/ui_touch.hpp"

#include <algorithm>

namespace rr::platform {

bool OnScreenControl::feeds(std::string_view axis) const {
    return std::find(axes.begin(), axes.end(), axis) != axes.end();
}

bool OnScreenControl::available() const {
    return is_active_and_enabled() && uncovered(game_object());
}

float OnScreenControl::axis(std::string_view name) const {
    // Nothing held needs no hit test.
    const float held = engine().input().axis(name);
    return held != 0.0f && feeds(name) && available() ? held : 0.0f;
}

// A live control answers for itself. An expired reference is unreachable, while an empty one that
// has not expired counts as reachable.
bool reachable(const Ref<OnScreenControl>& control) {
    if (const OnScreenControl* c = control.get()) return c->available();
    return !control.expired();
}

// Without a control that was ever set, the raw engine axis passes through; once the control has
// expired the axis reads 0.
float held_axis(const Ref<OnScreenControl>& control, std::string_view axis) {
    if (const OnScreenControl* c = control.get()) return c->axis(axis);
    return control.expired() ? 0.0f : engine().input().axis(axis);
}

}  // namespace rr::platform
