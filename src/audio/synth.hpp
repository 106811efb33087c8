#pragma once
// The game's sounds, made from nothing but arithmetic when the sound starts: tones with
// envelopes, a few partials, filtered noise. The same every run, and nothing to ship.

#include "audio/clip.hpp"

#include <memory>

namespace rr::audio {

// Every clip the game's scenes name: the taps, the coin chime, the finish, the win and
// fail jingles, the rewarded coins, the reward wheel's tick and prize, the car's engine
// and the robot's steps and jets (loops where they go on), the nine robot looks' calls,
// and the menu and showroom music loops.
std::shared_ptr<const ClipBank> make_game_sounds();

// The sound the robot look of that name calls with ("robot-steel", ...); its index in
// the catalogue decides its voice.
std::vector<float> robot_call(int look);

}  // namespace rr::audio
