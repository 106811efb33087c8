/*
 * Turns taps and held controls into engine input and keeps one entry for each axis being held. A
 * caller that brackets its holds with begin_frame and end_frame must renew them every frame; one
 * that calls neither keeps them until lift_all.
 */
#include "bot/hands.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/ui_touch.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace rr::bot {

bool Hands::tap(platform::GameObject& o) {
    const bool took = platform::tap(o);
    if (on_action) on_action(fmt::format("tap {}{}", o.name(), took ? "" : " (nothing)"));
    return took;
}

// The axis is written on every call, but on_action hears only of a new finger: holding 0.5 and
// then 0.7 reports 0.50 once.
void Hands::press(const std::string& axis, float value) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.axis == axis; });
    if (it == fingers_.end()) {
        fingers_.push_back({axis, value, true});
        if (on_action) on_action(fmt::format("hold {} {:.2f}", axis, value));
    } else {
        it->value = value;
        it->renewed = true;
    }
    engine_.input().set_axis(axis, value);
}

bool Hands::hold_stick(const platform::Ref<platform::OnScreenControl>& stick, glm::vec2 xy) {
    const platform::OnScreenControl* c = stick.get();
    if (!c || !c->available() || c->axes.size() < 2) return false;
    press(c->axes[0], xy.x);
    press(c->axes[1], xy.y);
    return true;
}

bool Hands::hold(const platform::Ref<platform::OnScreenControl>& control, float value) {
    const platform::OnScreenControl* c = control.get();
    if (!c || !c->available() || c->axes.empty()) return false;
    press(c->axes[0], value);
    return true;
}

void Hands::begin_frame() {
    for (Finger& f : fingers_) f.renewed = false;
}

void Hands::end_frame() {
    std::erase_if(fingers_, [this](const Finger& f) {
        if (f.renewed) return false;
        engine_.input().set_axis(f.axis, 0.0f);
        return true;
    });
}

// Also run by the destructor, so the engine must outlive the hands.
void Hands::lift_all() {
    for (const Finger& f : fingers_) engine_.input().set_axis(f.axis, 0.0f);
    fingers_.clear();
}

}  // namespace rr::bot
