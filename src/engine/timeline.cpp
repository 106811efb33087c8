/*
 * Turns each cue into a delayed call at start, which sends the message by name and logs
 * undelivered ones.
 */
#include "engine/timeline.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

namespace rr::platform {

void Timeline::start() {
    started_ = true;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const double at = cues[i].at < 0.0 ? 0.0 : cues[i].at;
        // Captures the index, not the cue, which is read when the call fires: cues must keep its
        // order and length until then.
        invoke("cue:" + cues[i].message, at, [this, i] { send(cues[i]); });
    }
}

void Timeline::send(const Cue& cue) {
    ++sent_;
    if (cue.target.expired()) {
        engine().log().errorf("Timeline: the target of \"{}\" is gone", cue.message);
        return;
    }
    GameObject* to = cue.target ? cue.target.get() : &game_object();
    if (to->send_message(cue.message) == 0)
        engine().log().errorf("Timeline: nothing on \"{}\" takes \"{}\"", to->name(), cue.message);
}

}  // namespace rr::platform
