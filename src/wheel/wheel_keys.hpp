#pragma once
// The reward wheel's own settings key: 0 until the wheel has been opened once, then 1.

namespace rr::wheelkeys {

inline constexpr char kFirstTime[] = "first_time";

}  // namespace rr::wheelkeys
