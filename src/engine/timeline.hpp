#pragma once
// A cut-scene track: by-name messages sent to scene objects at set times after the
// track starts (just before its first frame). The calls run in game time, even once the
// track's object has been hidden, and die with the component.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <string>
#include <vector>

namespace rr::platform {

class Timeline : public Component {
  public:
    struct Cue {
        double at = 0.0;         // seconds after the start
        Ref<GameObject> target;  // receives the message; unset: the track's own object
        std::string message;
    };
    std::vector<Cue> cues;

    // Cues sent so far.
    int sent() const { return sent_; }
    bool started() const { return started_; }

    void start() override;

  private:
    void send(const Cue& cue);

    bool started_ = false;
    int sent_ = 0;
};

}  // namespace rr::platform
