#pragma once
// The reward-wheel scene "RewardWheel" (build index 2): the 12-sector fortune wheel with
// its balances, tries and turn button, the mini-game variants in `Games` (the plain
// fortune wheel, single-pointer wheels with every combination of rule flags, a
// two-pointer wheel), the exchange and free-turn panels, and the prize-wheel kit's report.

#include "engine/scene.hpp"

#include <array>
#include <cstdint>

namespace rr::scenes {

inline constexpr int kRewardWheelBuildIndex = 2;
inline constexpr char kRewardWheelSceneName[] = "RewardWheel";
inline constexpr int kWheelVariantCount = 9;
inline constexpr std::int32_t kWheelTries = 3;
inline constexpr float kWheelRadius = 2.0f;
inline constexpr float kPointerRadius = 1.8f;  // where the pointer tips sit over the face

// The prize tag of face sector k, centred at 90 + 30k degrees on the face: at rest angle
// -30k it is the sector under the top pointer, and sector k + 6 the one under the bottom
// pointer of the two-pointer wheel. Opposite sectors are either one of the prizes that wheel
// pays for a match (gems, coins, a gift) or two different tags, which pay nothing.
inline constexpr std::array<const char*, 12> kSectorTags = {
    "Gift", "Coins", "Empty",    "Jewels", "10",    "Diamonds",
    "Gift", "Coins", "Diamonds", "Jewels", "Coins", "Empty"};

// The variant shown on every visit of this run; -1 picks one at random each visit.
void set_wheel_variant(int variant);

void build_reward_wheel_scene(platform::Scene& scene);

}  // namespace rr::scenes
