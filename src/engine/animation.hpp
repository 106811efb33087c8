/*
 * Records which animation state was last asked for, with its fade length, and holds parameters by
 * name. Nothing here advances time or blends: a new state replaces the old one at once.
 */
#pragma once
// Animation as state: an animator with an avatar, a current state chosen by
// cross-fade or play, and named parameters.

#include "engine/component.hpp"

#include <map>
#include <memory>
#include <string>

namespace rr::platform {

struct Avatar {
    std::string name;
};

class Animator : public Component {
  public:
    std::shared_ptr<Avatar> avatar;
    float speed = 1.0f;

    void play(std::string state) {
        state_ = std::move(state);
        // Clears the length of an earlier cross-fade, which would otherwise be read as belonging
        // to this state.
        last_fade_ = 0.0f;
    }
    void cross_fade(std::string state, float duration) {
        state_ = std::move(state);
        last_fade_ = duration;
    }
    const std::string& current_state() const { return state_; }
    float last_fade_duration() const { return last_fade_; }

    // Bools, floats and triggers share one map of floats, so setting a name as another kind
    // overwrites its value.
    void set_bool(const std::string& n, bool v) { params_[n] = v ? 1.0f : 0.0f; }
    void set_float(const std::string& n, float v) { params_[n] = v; }
    void set_trigger(const std::string& n) { params_[n] = 1.0f; }
    // A name never set reads as 0, like a false bool, and the lookup adds no entry.
    float parameter(const std::string& n) const {
        auto it = params_.find(n);
        return it == params_.end() ? 0.0f : it->second;
    }

  private:
    std::string state_;
    float last_fade_ = 0.0f;
    std::map<std::string, float> params_;
};

}  // namespace rr::platform
