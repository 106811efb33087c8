#pragma once
// UI components: plain state holders the game writes and the console reads. Where they
// sit on the screen and which of them take taps: ui_layout.hpp, ui_touch.hpp.

#include "engine/assets.hpp"
#include "engine/component.hpp"
#include "engine/ui/ui_layout.hpp"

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
    void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void remove_all_listeners() { listeners_.clear(); }
    std::size_t listener_count() const { return listeners_.size(); }
    // A tap: runs the listeners in order when the button is interactable, enabled and on
    // an active object. Returns whether it was clickable. A listener that throws is
    // logged and the rest still run.
    bool click();

  private:
    std::vector<std::function<void()>> listeners_;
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
