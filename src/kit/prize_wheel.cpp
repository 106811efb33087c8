#include "kit/prize_wheel.hpp"

#include "engine/engine.hpp"

namespace rr::platform {

void PrizeWheelGame::collect(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rewards.size()) {
        engine().log().errorf("PrizeWheelGame: no reward {} on a wheel of {}", index,
                              rewards.size());
        return;
    }
    reward_collected.invoke(index);
}

}  // namespace rr::platform
