#pragma once
// Settings keys of the three balances. Ints, 0 when missing, unbounded: the writers
// keep purchases from going below 0, nothing else does.

namespace rr::prefkeys {

inline constexpr char kCoins[] = "Coins";
inline constexpr char kGems[] = "Gems";
inline constexpr char kDiamonds[] = "Diamonds";

}  // namespace rr::prefkeys
