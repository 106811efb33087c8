#pragma once
// Settings keys of the player models: which are owned and which is chosen.

#include <string>

namespace rr::prefkeys {

// Index of the chosen player model, 0 to 8; the mission dresses the robot from it.
inline constexpr char kBike[] = "Bike";
// The chosen model index plus 2, written when play is pressed; read back for a log line.
inline constexpr char kGun[] = "Gun";
// Never written, so it reads 0; read only for a log line.
inline constexpr char kGunSelect[] = "GunSelect";

// Ownership of model `index` (0-based): "Gun" + (index + 1), 1 owned, 0 not owned.
inline std::string model_owned_key(int index) {
    return kGun + std::to_string(index + 1);
}

}  // namespace rr::prefkeys
