#pragma once
// A stick or hold button of the touch kit. The player's hold on the virtual axes it feeds
// (set in the input by the window, the console's `axis` or a test) reaches the game only
// through it, and only while it is shown and nothing covers its centre: a panel opened over
// the controls takes them from the player.

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class OnScreenControl : public Component {
  public:
    std::vector<std::string> axes;  // the virtual axes it feeds

    bool feeds(std::string_view axis) const;
    // Enabled, shown and uncovered at its centre.
    bool available() const;
    // The held value of `axis` when this control feeds it and is available, else 0.
    float axis(const AxisName& axis) const;

  private:
    // The last hit test at the centre and the count of scene edits it was made under: a
    // stick is read every physics step, and the screen seldom changes between two.
    mutable std::uint64_t hit_tested_at_ = 0;
    mutable bool hit_tested_ = false;
    mutable bool uncovered_ = false;
};

// For a controller's control reference: unset counts as always available, a control that
// is gone as never.
bool reachable(const Ref<OnScreenControl>& control);
// The held value of `axis` as it reaches a controller through `control`: straight from the
// input when no control is set, 0 once the control set is gone.
float held_axis(const Ref<OnScreenControl>& control, const AxisName& axis);
// Two axes of one control, as held_axis gives each, with one look at whether the control
// is there: a stick is read every physics step.
glm::vec2 held_axes(const Ref<OnScreenControl>& control, const AxisName& x, const AxisName& y);

}  // namespace rr::platform
