#pragma once
// Names a prize won on the prize-wheel kit's wheel together with its two neighbours:
// "{prev}({name}), {index}({name}), {next}({name})", raised as one text.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "kit/prize_wheel.hpp"

#include <cstdint>
#include <string>

namespace rr {

class Example_3Rewards : public platform::Component {
  public:
    platform::Ref<platform::PrizeWheelGame> _Game;
    platform::KitEvent<const std::string&> _OnResult;

    void CollectReward(std::int32_t Index);
};

}  // namespace rr
