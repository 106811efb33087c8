#include "platform/ui.hpp"

#include "platform/engine.hpp"

#include <cmath>

namespace rr::platform {

void Slider::set_value(float v) {
    float lo = min_value, hi = max_value;
    if (lo > hi) std::swap(lo, hi);
    if (whole_numbers) v = std::round(v);
    v = v < lo ? lo : (v > hi ? hi : v);
    if (v == value_) return;
    value_ = v;
    for (auto& fn : on_value_changed) fn(v);
}

void Slider::set_range(float min, float max) {
    min_value = min;
    max_value = max;
    set_value(value_);
}

bool Button::click() {
    if (!interactable || !is_active_and_enabled()) return false;
    // Listeners may change the listener list (a scene load, a re-bind): run a copy.
    auto listeners = listeners_;
    for (auto& fn : listeners) engine().guarded(this, "click", fn);
    return true;
}

}  // namespace rr::platform
