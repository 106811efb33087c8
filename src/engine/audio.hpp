#pragma once
// Audio as state: sources that are playing or not, and what the whole game's audio does
// at once. Nothing here reaches a sound card: an output (src/audio) reads this state
// once a frame and plays what it says.

#include "engine/component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rr::platform {

class AudioSource;

// The engine holds one: the sources an output may hear, and the switches over all of them.
struct AudioState {
    // Awake and not destroyed, in the order they woke.
    std::vector<AudioSource*> sources;
    // The game's pause: every source stands still but those that ignore it.
    bool paused = false;
    // The application is in the background (the player left, or a full-screen ad is up):
    // every source stands still.
    bool in_background = false;
    // Button taps so far; each is heard as a tap.
    std::uint64_t taps = 0;
    // Voices of sources destroyed while heard, for the output to stop.
    std::vector<std::uint32_t> released_voices;
};

class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1.0f;  // 0 to 1; a larger value plays at 1
    float pitch = 1.0f;   // the playback rate: 2 is an octave up
    float pan = 0.0f;     // -1 left to 1 right
    bool mute = false;
    bool loop = false;
    bool play_on_awake = false;  // plays whenever the source comes up
    // Plays on through the game's pause (the taps of the pause panel's buttons, say).
    bool ignore_pause = false;

    // Starts the clip from its beginning, also when it is already playing.
    void play() {
        playing_ = true;
        ++play_count_;
    }
    void stop() { playing_ = false; }
    void pause() { playing_ = false; }
    bool is_playing() const { return playing_; }
    int play_count() const { return play_count_; }

    void awake() override;
    void on_enable() override;
    void on_destroy() override;

    // What an output last made of this source; kept here so it needs no table of its own.
    struct Heard {
        std::uint32_t voice = 0;  // 0: none
        int plays = 0;
        float gain = 0.0f, pitch = 1.0f, pan = 0.0f;
    } heard;

  private:
    bool playing_ = false;
    int play_count_ = 0;
};

// Keeps the application's pause in the audio state; an output puts one on a kept object.
class AudioListener : public Component {
  public:
    void on_application_pause(bool paused) override;
};

}  // namespace rr::platform
