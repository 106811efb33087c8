/*
 * Plays the game's sound from SDL's callback. open() starts the device with the heap-held State as
 * its user data; each callback then runs fill(), which empties the command ring into the mixer,
 * checks whether the game has stalled and renders the block.
 */
#include "window/audio_device.hpp"

#include <SDL.h>

namespace rr::window {

namespace {

// A game frame late by this much of sound, and the device holds everything.
constexpr std::int64_t kStallFrames = audio::kSampleRate / 4;

void callback(void* user, Uint8* stream, int bytes) {
    auto* state = static_cast<AudioDevice::State*>(user);
    state->fill(reinterpret_cast<std::int16_t*>(stream),
                static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * audio::kChannels));
}

}  // namespace

void AudioDevice::State::fill(std::int16_t* out, std::size_t frames) {
    audio::Command c;
    bool ticked = false;
    while (ring.pop(c)) {
        if (c.kind == audio::Command::Kind::Tick) ticked = true;
        if (c.kind == audio::Command::Kind::Hold) {
            paused = c.paused;
            background = c.background;
        }
        mixer.apply(c);
    }
    // Built from the kept paused flag, so that a stall changes only the background part of the
    // hold.
    audio::Command hold;
    hold.kind = audio::Command::Kind::Hold;
    hold.paused = paused;
    if (ticked) {
        since_tick = 0;
        hold.background = background;
        // The first tick after a stall puts the game's own last hold back.
        if (stalled) mixer.apply(hold);
        stalled = false;
    } else if (!stalled && since_tick > kStallFrames) {
        // At 512 frames a callback and a limit of 12000, the 24th callback after the last tick
        // sees 12288 and gets here, about a quarter of a second on. The flag keeps the hold from
        // being applied again on every later callback.
        stalled = true;
        hold.background = true;
        mixer.apply(hold);
    }
    since_tick += static_cast<std::int64_t>(frames);
    mixer.render(out, frames);
}

AudioDevice::AudioDevice() : state_(std::make_unique<State>()) {}

AudioDevice::~AudioDevice() {
    // Must come before state_ is destroyed, since a running callback still uses it.
    close();
}

bool AudioDevice::open(std::string& error) {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = audio::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = audio::kChannels;
    want.samples = 512;  // about 11 ms a callback
    want.callback = callback;
    want.userdata = state_.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; callbacks begin with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace rr::window
