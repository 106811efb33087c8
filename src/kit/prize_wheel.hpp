#pragma once
// The prize-wheel mini-game kit: a wheel of named rewards in order, and an event raised
// with a reward's index when the player collects it.

#include "engine/component.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rr::platform {

// Listeners bound in the scene, called in the order they were added.
template <class... Args>
class KitEvent {
  public:
    void add_listener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    std::size_t listener_count() const { return listeners_.size(); }
    void invoke(Args... args) const {
        // A listener may bind more: run the ones there were.
        auto listeners = listeners_;
        for (auto& fn : listeners) fn(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

struct PrizeWheelReward {
    std::string name;
};

class PrizeWheelGame : public Component {
  public:
    std::vector<PrizeWheelReward> rewards;
    KitEvent<std::int32_t> reward_collected;

    // The player collects reward `index`: the event carries the index. An index that is
    // no reward of the wheel is logged and raises nothing.
    void collect(std::int32_t index);
};

}  // namespace rr::platform
