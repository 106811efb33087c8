/*
 * Lets game code read input axes only while the on-screen control that feeds them is enabled and
 * uncovered. The free functions also accept a reference that was never set, which leaves input
 * unfiltered, while one whose control is gone blocks it.
 */
#include "engine/ui/on_screen_control.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui_touch.hpp"

#include <algorithm>

namespace rr::platform {

bool OnScreenControl::feeds(std::string_view axis) const {
    return std::find(axes.begin(), axes.end(), axis) != axes.end();
}

bool OnScreenControl::available() const {
    if (!is_active_and_enabled()) return false;
    const std::uint64_t edits = scene_edits();
    // The hit test is repeated only after the scene's edit count moves; the flag forces the first
    // one whatever the count.
    if (!hit_tested_ || hit_tested_at_ != edits) {
        uncovered_ = uncovered(game_object());
        hit_tested_at_ = edits;
        hit_tested_ = true;
    }
    return uncovered_;
}

float OnScreenControl::axis(const AxisName& name) const {
    // Nothing held needs no hit test.
    const float held = engine().input().read(name);
    // Cheapest checks run first, so the hit test comes last.
    return held != 0.0f && feeds(name) && available() ? held : 0.0f;
}

bool reachable(const Ref<OnScreenControl>& control) {
    if (const OnScreenControl* c = control.get()) return c->available();
    return !control.expired();
}

float held_axis(const Ref<OnScreenControl>& control, const AxisName& axis) {
    if (const OnScreenControl* c = control.get()) return c->axis(axis);
    return control.expired() ? 0.0f : engine().input().read(axis);
}

glm::vec2 held_axes(const Ref<OnScreenControl>& control, const AxisName& x, const AxisName& y) {
    const Input& input = engine().input();
    const glm::vec2 held(input.read(x), input.read(y));
    if (held == glm::vec2(0.0f)) return held;  // nothing held needs no hit test
    if (const OnScreenControl* c = control.get()) {
        if (!c->available()) return glm::vec2(0.0f);
        // Axes are filtered separately: with only x fed, a held (0.5, 1) gives (0.5, 0).
        return {c->feeds(x) ? held.x : 0.0f, c->feeds(y) ? held.y : 0.0f};
    }
    return control.expired() ? glm::vec2(0.0f) : held;
}

}  // namespace rr::platform
