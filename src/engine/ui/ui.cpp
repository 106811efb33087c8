/*
 * Gives the UI components their behaviour: icon code points become UTF-8, sliders and buttons call
 * their listeners through the engine's guard, canvases sign on and off with the engine, and long
 * text scrolls. The scrolling text works as a chain: `update` notices a new source text or view
 * size and calls `refresh`, which copies the text, wraps it into `lines_` and writes the visible
 * lines into the view. Scrolling and dragging only move `first_` over lines already wrapped, so
 * the wrapping must have run before them.
 */
#include "engine/ui/ui.hpp"

#include "engine/engine.hpp"
#include "engine/ui/icons.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/ui/ui_touch.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

// The lead byte carries the high bits and each following byte six more: 0xE9 gives C3 A9, and
// 0x20AC gives E2 82 AC.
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

// The scene edit is noted because a new canvas can cover controls whose last hit test is still
// kept.
void Canvas::awake() {
    game_object().engine().register_canvas(*this);
    note_scene_edit();
}

void Canvas::on_destroy() {
    game_object().engine().unregister_canvas(*this);
    note_scene_edit();
}

// Bounds given the wrong way round are swapped. Rounding comes before the clamp, so it can't push
// the result out of range: with 0 to 2.5, 2.6 rounds to 3 and comes back as 2.5.
float Slider::constrain(float v) const {
    float lo = min_value, hi = max_value;
    if (lo > hi) std::swap(lo, hi);
    if (whole_numbers) v = std::round(v);
    return v < lo ? lo : (v > hi ? hi : v);
}

void Slider::set_value(float v) {
    // NaN fails every comparison in `constrain` and would be stored as the value.
    if (std::isnan(v)) return;
    v = constrain(v);
    if (v == value_) return;
    value_ = v;
    // Listeners may add listeners: run the ones there were.
    std::size_t n = on_value_changed.size();
    for (std::size_t i = 0; i < n && i < on_value_changed.size(); ++i) {
        // Called through a copy, since a listener that adds another may reallocate the vector
        // under the function being run.
        auto fn = on_value_changed[i];
        engine().guarded(this, "on_value_changed", [&] { fn(v); });
    }
}

// Setting the stored value again pulls it into the new range and tells listeners only if it moved.
// A 5 cut to 3 by a range of 0 to 3 stays 3 when the range widens again.
void Slider::set_range(float min, float max) {
    min_value = min;
    max_value = max;
    set_value(value_);
}

bool Button::pressed() const {
    if (held) return true;
    return clicked_at_ >= 0.0 && engine().unscaled_time() - clicked_at_ < kPressFlash;
}

bool Button::click() {
    // A refused click leaves no trace: no tap is counted and the face doesn't flash.
    if (!interactable || !is_active_and_enabled()) return false;
    ++engine().audio.taps;
    clicked_at_ = engine().unscaled_time();
    // Listeners may change the listener list (a scene load, a re-bind): run a copy.
    auto listeners = listeners_;
    for (auto& fn : listeners) engine().guarded(this, "click", fn);
    return true;
}

// ---------------------------------------------------------------- scrolling text

namespace {

// The number of bytes of `s` from `from` that make up `chars` characters (UTF-8 aware).
std::size_t bytes_of(const std::string& s, std::size_t from, std::size_t chars) {
    // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a cut never splits a
    // character. Stops early at the end of `s`.
    std::size_t i = from;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i - from;
}

std::size_t chars_of(const std::string& s, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    for (std::size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void ScrollText::wrap(float width, float height) {
    lines_.clear();
    const float size = static_cast<float>(view ? std::max(view->font_size, 1) : 24);
    // At font size 24 a glyph counts as 12.48 wide and a line as 30 high, so a 630 x 100 view
    // takes 50 characters by 3 lines. The minimum of one keeps the loop below advancing in a view
    // of no width.
    const std::size_t per_line =
        std::max<std::size_t>(1, static_cast<std::size_t>(width / (size * kGlyphWidth)));
    shown_ = std::max(1, static_cast<int>(height / (size * kLineHeight)));
    const std::string& text = copy_;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // One paragraph, broken at spaces into lines of at most `per_line` characters; a
        // word longer than a line is cut.
        std::size_t p = start;
        // An empty paragraph still takes a line, which keeps blank lines between paragraphs.
        if (p == end) lines_.emplace_back();
        while (p < end) {
            const std::size_t take = bytes_of(text, p, per_line);
            std::size_t stop = p + take;
            if (stop < end) {
                // The search starts at `stop` itself, so a word that exactly fills the line stays
                // whole: "abc def" at 3 per line gives "abc" and "def". A space at or before `p`
                // belongs to earlier text and is refused, or the line would be empty.
                const std::size_t space = text.rfind(' ', stop);
                if (space != std::string::npos && space > p && chars_of(text, p, space) <= per_line)
                    stop = space;
            } else {
                stop = end;
            }
            lines_.emplace_back(text, p, stop - p);
            p = stop;
            while (p < end && text[p] == ' ') ++p;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    // A text ending in a line break ends there.
    while (lines_.size() > 1 && lines_.back().empty()) lines_.pop_back();
}

void ScrollText::show_window() {
    // A new wrap may have left fewer lines than before, so the old position is clamped again.
    first_ = std::clamp(first_, 0, std::max(0, line_count() - shown_));
    if (Text* v = view.get()) {
        v->text.clear();
        const int last = std::min(line_count(), first_ + shown_);
        for (int i = first_; i < last; ++i) {
            if (i > first_) v->text += '\n';
            v->text += lines_[static_cast<std::size_t>(i)];
        }
    }
    const bool more_before = first_ > 0;
    const bool more_after = first_ + shown_ < line_count();
    if (Button* b = up.get()) b->interactable = more_before;
    if (Button* b = down.get()) b->interactable = more_after;
    GameObject* bar = track.get();
    GameObject* knob = thumb.get();
    if (bar) bar->set_active(more_before || more_after);
    if (bar && knob) {
        const float length = rect_transform(*bar).size_delta.get().y;
        const float share = static_cast<float>(shown_) / static_cast<float>(std::max(1, line_count()));
        const float h = std::max(24.0f, length * std::min(1.0f, share));
        const float from = line_count() > shown_
                               ? (length - h) * static_cast<float>(first_) /
                                     static_cast<float>(line_count() - shown_)
                               : 0.0f;
        RectTransform& r = rect_transform(*knob);
        // Anchored at the top centre with y pointing up, hence the negative offset to the thumb's
        // centre.
        r.place({0.5f, 1.0f}, {0.0f, -from - h * 0.5f}, {r.size_delta.get().x, h});
    }
}

void ScrollText::refresh() {
    Text* v = view.get();
    if (!v) return;
    copy_ = source ? source->text : std::string();
    const auto rect = screen_rect(v->game_object());
    size_ = rect ? rect->size : glm::vec2(0.0f);
    wrap(size_.x, size_.y);
    show_window();
}

void ScrollText::scroll_by(int lines) {
    const int before = first_;
    first_ = std::clamp(first_ + lines, 0, std::max(0, line_count() - shown_));
    if (first_ != before) show_window();
}

void ScrollText::drag_by(float pixels) {
    const float line = static_cast<float>(view ? std::max(view->font_size, 1) : 24) * kLineHeight;
    dragged_ += pixels;
    // Truncates towards zero, and the rest waits for the next call: at 30 pixels a line, a drag of
    // 70 moves two lines and keeps 10, and -70 does the same backwards.
    const int lines = static_cast<int>(dragged_ / line);
    if (lines == 0) return;
    dragged_ -= static_cast<float>(lines) * line;
    scroll_by(lines);
}

void ScrollText::update() {
    Text* v = view.get();
    if (!v) return;
    const std::string& now = source ? source->text : copy_;
    const auto rect = screen_rect(v->game_object());
    const glm::vec2 size = rect ? rect->size : glm::vec2(0.0f);
    if (now != copy_ || size != size_) refresh();
    // The wheel and the page keys move the text that is on top where it lies.
    const float steps = engine().input().axis(kAxis);
    if (steps != 0.0f && uncovered(game_object())) {
        // Cleared once used, so one wheel step isn't applied again next frame; while covered, the
        // axis is left as it is.
        engine().input().set_axis(kAxis, 0.0f);
        scroll_by(static_cast<int>(std::lround(steps)));
    }
}

}  // namespace rr::platform
