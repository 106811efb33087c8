#pragma once
// UI components: plain state holders the game writes and the console reads. Where they
// sit on the screen and which of them take taps: ui_layout.hpp, ui_touch.hpp.

#include "engine/assets.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr::platform {

// Something drawn in its object's rectangle. A raycast target takes the taps that land on
// it (and hands them to the button it belongs to); a disabled graphic is not drawn and takes
// none. One graphic per object.
class Graphic : public Component {
  public:
    glm::vec4 color{1, 1, 1, 1};
    UiSetting<bool> raycast_target = true;
};

class Text : public Graphic {
  public:
    // The UI face, its bold for titles and labels, or the icon font (icons.hpp).
    enum class Face { Regular, Bold, Icons };
    std::string text;    // UTF-8
    int font_size = 24;  // the largest size; a text too big for its box wraps, then shrinks
    Face face = Face::Regular;
};

class Image : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    // Rounded corners, in reference pixels (half the short side: a disc or a pill), and
    // a ring's width: more than 0 draws only the outline that wide.
    float corner_radius = 0.0f;
    float ring = 0.0f;
    float fill_amount() const { return fill_; }
    // Clamped to 0..1; a value that is not a number is ignored.
    void set_fill_amount(float v) {
        if (std::isnan(v)) return;
        fill_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }

  private:
    float fill_ = 1.0f;
};

// Shows a texture directly (pictures loaded at run time).
class RawImage : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
};

class Slider : public Component {
  public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    // Always within the current range, also after min_value/max_value were changed.
    float value() const { return constrain(value_); }
    // Clamps to [min_value, max_value] (and rounds with whole_numbers); listeners hear
    // every change. A value that is not a number is ignored.
    void set_value(float v);
    void set_range(float min, float max);
    std::vector<std::function<void(float)>> on_value_changed;

  private:
    float constrain(float v) const;
    float value_ = 0.0f;
};

class Button : public Component {
  public:
    UiSetting<bool> interactable = true;  // counted, as whether a tap reaches it
    // A finger or the mouse is down on it (the window's pointer sets and clears it).
    bool held = false;
    // How long a click keeps the face pressed, in real seconds, so that a tap from a script
    // or the console shows as a tap too.
    static constexpr double kPressFlash = 0.25;
    // Held, or clicked less than kPressFlash ago (by the engine's real clock).
    bool pressed() const;
    void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }
    // A tap: runs the listeners in order when the button is interactable, enabled and on
    // an active object. Returns whether it was clickable. A listener that throws is
    // logged and the rest still run.
    bool click();

  private:
    std::vector<std::function<void()>> listeners_;
    double clicked_at_ = -1.0;
};

// A text too long for its rectangle at a readable size, shown a window of lines at a time.
// `source` holds the whole text (whoever writes it writes there; it is not drawn) and
// `view` shows the lines from `first_line()` on. Its own object is the area the player
// drags (a graphic that takes touches). The lines are the source's paragraphs
// wrapped at the view's width by a generous average glyph width, so the window shown fits
// the view at its own size. The player moves it by dragging the view, by the mouse wheel
// or page keys (the "Scroll" axis, which it consumes while it is uncovered: the console's
// `axis Scroll 5` moves five lines on), and by the buttons `up` and `down`, which are
// interactable only while there is more that way. `thumb` is placed along `track` to show
// where the window is and how much of the text it shows.
class ScrollText : public Component {
  public:
    Ref<Text> source;
    Ref<Text> view;
    Ref<Button> up, down;
    Ref<GameObject> track, thumb;
    // The share of a glyph's size taken as its average advance, and a line's height.
    static constexpr float kGlyphWidth = 0.52f;
    static constexpr float kLineHeight = 1.25f;
    static constexpr const char* kAxis = "Scroll";

    int first_line() const { return first_; }
    int line_count() const { return static_cast<int>(lines_.size()); }
    int lines_shown() const { return shown_; }
    // Moves the window by `lines` (negative: back towards the start), kept within the text.
    void scroll_by(int lines);
    // A drag of `pixels` up the screen (reference pixels): the text follows the finger.
    void drag_by(float pixels);
    // The lines again, from the source as it is now.
    void refresh();

    void update() override;

  private:
    void wrap(float width, float height);
    void show_window();
    std::string copy_;  // the source text the lines were made from
    glm::vec2 size_{0.0f};
    std::vector<std::string> lines_;
    int first_ = 0, shown_ = 0;
    float dragged_ = 0.0f;
};

// The root of a screen overlay covering the whole reference screen. Canvases with a higher
// sorting order draw (and take taps) above lower ones; of two with the same order the later
// one in hierarchy order is above. A canvas inside another canvas draws as part of it.
class Canvas : public Component {
  public:
    UiSetting<int> sorting_order = 0;

    // A canvas that is awake is known to its engine, so the hit test need not look for it.
    void awake() override;
    void on_destroy() override;
};

}  // namespace rr::platform
