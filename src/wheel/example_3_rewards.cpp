/*
 * Reports a won reward by raising `_OnResult` with the indices and names of that reward and its
 * two neighbours on the wheel.
 */
#include "wheel/example_3_rewards.hpp"

#include "engine/engine.hpp"

#include <fmt/format.h>

namespace rr {

void Example_3Rewards::CollectReward(std::int32_t Index) {
    const auto& rewards = _Game->rewards;
    const auto n = static_cast<std::int64_t>(rewards.size());
    if (Index < 0 || Index >= n) {
        engine().log().errorf("Example_3Rewards: no reward {} on a wheel of {}", Index, n);
        return;
    }
    // Neighbours wrap round the ends: with 8 rewards, index 0 gives previous 7 and next 1. Adding
    // n keeps the dividend from going negative.
    const std::int64_t previous = (Index + n - 1) % n;
    const std::int64_t next = (Index + 1) % n;
    auto name = [&](std::int64_t i) -> const std::string& {
        return rewards[static_cast<std::size_t>(i)].name;
    };
    _OnResult.invoke(fmt::format("{0}({1}), {2}({3}), {4}({5})", previous, name(previous), Index,
                                 name(Index), next, name(next)));
}

}  // namespace rr
