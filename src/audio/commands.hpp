#pragma once
// What the game thread tells a mixer, one plain record at a time, so commands can cross
// to the audio thread through a ring without allocating.

#include <cstdint>

namespace rr::audio {

struct Clip;

struct Command {
    enum class Kind : std::uint8_t {
        Play,    // a new voice `voice` plays `clip` from its start
        Set,     // voice `voice` takes `gain`, `pitch` and `pan`
        Stop,    // voice `voice` fades out and ends
        Master,  // the master gain becomes `gain`
        Hold,    // the game's pause (`paused`) and the background (`background`)
        Tick,    // a game frame went by
        Reset,   // every voice fades out and ends
    };
    Kind kind = Kind::Tick;
    bool loop = false;      // Play: starts again at its end
    bool pausable = true;   // Play: stands still in the game's pause
    bool paused = false;    // Hold
    bool background = false;
    std::uint32_t voice = 0;  // never 0 for a voice
    const Clip* clip = nullptr;
    float gain = 1.0f;   // 0 to 1
    float pitch = 1.0f;  // playback rate
    float pan = 0.0f;    // -1 left to 1 right
};

}  // namespace rr::audio
