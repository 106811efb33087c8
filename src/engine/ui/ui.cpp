#include "engine/ui/ui.hpp"

#include "engine/engine.hpp"
#include "engine/ui/icons.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

std::string icon::utf8(char32_t code) {
    std::string out;
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

void Canvas::awake() {
    game_object().engine().register_canvas(*this);
    note_scene_edit();
}

void Canvas::on_destroy() {
    game_object().engine().unregister_canvas(*this);
    note_scene_edit();
}

float Slider::constrain(float v) const {
    float lo = min_value, hi = max_value;
    if (lo > hi) std::swap(lo, hi);
    if (whole_numbers) v = std::round(v);
    return v < lo ? lo : (v > hi ? hi : v);
}

void Slider::set_value(float v) {
    if (std::isnan(v)) return;
    v = constrain(v);
    if (v == value_) return;
    value_ = v;
    // Listeners may add listeners: run the ones there were.
    std::size_t n = on_value_changed.size();
    for (std::size_t i = 0; i < n && i < on_value_changed.size(); ++i) {
        auto fn = on_value_changed[i];
        engine().guarded(this, "on_value_changed", [&] { fn(v); });
    }
}

void Slider::set_range(float min, float max) {
    min_value = min;
    max_value = max;
    set_value(value_);
}

bool Button::click() {
    if (!interactable || !is_active_and_enabled()) return false;
    ++engine().audio.taps;
    // Listeners may change the listener list (a scene load, a re-bind): run a copy.
    auto listeners = listeners_;
    for (auto& fn : listeners) engine().guarded(this, "click", fn);
    return true;
}

}  // namespace rr::platform
