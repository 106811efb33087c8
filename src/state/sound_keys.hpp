#pragma once
// Settings keys of the sound.

namespace rr::prefkeys {

// Sound switch (int): 1 sound off, 0 or missing sound on; the main menu applies it.
inline constexpr char kSound[] = "sound";
// Music volume of the vehicle showroom (float). Nothing writes it, so it reads 0.0.
inline constexpr char kSounds[] = "Sounds";

}  // namespace rr::prefkeys
