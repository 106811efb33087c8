/*
 * Follows one pointer from press to release. A press looks for what lies under the point and
 * remembers it, moves feed the remembered stick or drag the remembered text, and a release sets
 * the control's axes back to 0 and forgets everything.
 */
#include "window/pointer.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"

#include <glm/geometric.hpp>

namespace rr::window {

glm::vec2 stick_axes(const platform::ScreenRect& rect, glm::vec2 point) {
    const glm::vec2 half = rect.size * 0.5f;
    // A face without area would mean dividing by zero below.
    if (half.x <= 0 || half.y <= 0) return glm::vec2(0.0f);
    glm::vec2 v = (point - rect.centre()) / half;
    // A corner offset of (1, 1) has length 1.41 and becomes about (0.71, 0.71); shorter offsets
    // keep their length.
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    return v;
}

void PointerInput::press(platform::Engine& engine, glm::vec2 point) {
    // Ends a hold still in progress, whose axes would otherwise keep their last values.
    release(engine);
    const platform::TouchHit hit = platform::tap_at(engine, point);
    if (hit.button) {
        hit.button->held = true;
        held_button_ = hit.button;
    }
    if (!hit.graphic) return;
    // The nearest ancestor with a control or a scrolling text wins, the control first if one
    // object has both.
    for (platform::GameObject* o = &hit.graphic->game_object(); o; o = o->parent()) {
        if (auto* control = o->get_component<platform::OnScreenControl>()) {
            held_ = control;
            // Feeds the axes at once, before the pointer has moved.
            move(engine, point);
            return;
        }
        if (auto* text = o->get_component<platform::ScrollText>()) {
            dragged_ = text;
            last_ = point;
            return;
        }
    }
}

void PointerInput::move(platform::Engine& engine, glm::vec2 point) {
    if (platform::ScrollText* text = dragged_.get()) {
        text->drag_by(point.y - last_.y);
        last_ = point;
    }
    platform::OnScreenControl* c = held_.get();
    if (!c) return;
    if (c->axes.size() >= 2) {
        const auto rect = platform::screen_rect(c->game_object());
        const glm::vec2 v = rect ? stick_axes(*rect, point) : glm::vec2(0.0f);
        engine.input().set_axis(c->axes[0], v.x);
        engine.input().set_axis(c->axes[1], v.y);
    } else {
        for (const std::string& axis : c->axes) engine.input().set_axis(axis, 1.0f);
    }
}

void PointerInput::release(platform::Engine& engine) {
    if (platform::OnScreenControl* c = held_.get())
        for (const std::string& axis : c->axes) engine.input().set_axis(axis, 0.0f);
    held_.reset();
    if (platform::Button* b = held_button_.get()) b->held = false;
    held_button_.reset();
    dragged_.reset();
}

}  // namespace rr::window
