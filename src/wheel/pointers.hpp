#pragma once
// The pointers of the reward wheel's variants and the tags of the sectors they meet.
// A pointer acts when a 2D contact begins between its collider and a sector's.

#include "engine/component.hpp"

#include <string>

namespace rr {

// The prize tag of a wheel sector: "Coins", "Diamonds", "Jewels" (gems), "10" (ten
// diamonds), "Gift" or "Empty". A collider without one reads as an empty tag.
class SectorTag : public platform::Component {
  public:
    std::string tag;
    static const std::string& of(const platform::Collider& sector);
};

// The pointer of a single-pointer wheel. The rules of each set flag pay in the order
// random_spinwheel, diamonds_Spin_wheel, WheelStar.
class Spin_wheel_1 : public platform::Component {
  public:
    bool diamonds_Spin_wheel = false;
    bool random_spinwheel = false;
    bool WheelStar = false;

    void on_trigger_enter_2d(platform::Collider& other) override;
};

// One of the two pointers of a two-pointer wheel: the first (`string1` set) records its
// sector's tag and asks for the comparison a second later, the second records its own.
class PrioritiesWheel : public platform::Component {
  public:
    bool string1 = false;

    void on_trigger_enter_2d(platform::Collider& other) override;
};

}  // namespace rr
