#pragma once
// The player's fingers on the screen: taps that go through the screen's hit test, and
// fingers held on the on-screen sticks and hold buttons. A finger is put only on a control
// that is shown and uncovered, and the axes it holds reach the game through that control
// alone. A finger not held again in a frame is lifted at the frame's end.

#include "engine/object.hpp"
#include "engine/ui/on_screen_control.hpp"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace rr::platform {

class Engine;
class GameObject;

}  // namespace rr::platform

namespace rr::bot {

class Hands {
  public:
    explicit Hands(platform::Engine& engine) : engine_(engine) {}
    ~Hands() { lift_all(); }
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    // A tap at the centre of `o`; true when a button there took it.
    bool tap(platform::GameObject& o);
    // A finger on a stick: its first axis gets x, its second y. False (and no finger) when
    // the stick is not there to be touched.
    bool hold_stick(const platform::Ref<platform::OnScreenControl>& stick, glm::vec2 xy);
    // A finger on a one-axis control (a sprint or lift button).
    bool hold(const platform::Ref<platform::OnScreenControl>& control, float value);

    // Fingers held from now on must be held again before `end_frame`, or are lifted.
    void begin_frame();
    void end_frame();
    void lift_all();

    // Told every tap and every finger put down: what it was, as a short line.
    std::function<void(const std::string&)> on_action;

  private:
    struct Finger {
        std::string axis;
        float value;
        bool renewed;
    };
    void press(const std::string& axis, float value);

    platform::Engine& engine_;
    std::vector<Finger> fingers_;
};

}  // namespace rr::bot
