#pragma once
// The sound card, through SDL2's audio: a mixer of our own runs in SDL's callback over the
// commands the game thread queues in a lock-free ring, so the callback never allocates
// and never waits for the game. When the game stops sending frames (the console is open,
// a long stall), the mixer fades everything out until frames come again.

#include "audio/command_ring.hpp"
#include "audio/mixer.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace rr::window {

class AudioDevice {
  public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output (48 kHz, 16-bit stereo; SDL converts for a card that wants
    // otherwise) and starts it; false, with the reason, when there is none.
    bool open(std::string& error);
    void close();
    bool is_open() const { return device_ != 0; }
    // Where the game thread sends the commands.
    audio::DeviceRing& ring() { return state_->ring; }

    // What the callback runs: takes the queued commands and mixes `frames` frames.
    struct State {
        audio::Mixer mixer;
        audio::DeviceRing ring;
        bool paused = false, background = false;  // the game's last hold, kept for the stalls
        std::int64_t since_tick = 0;
        bool stalled = false;
        void fill(std::int16_t* out, std::size_t frames);
    };

  private:
    std::unique_ptr<State> state_;
    std::uint32_t device_ = 0;
};

}  // namespace rr::window
