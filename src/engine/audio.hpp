#pragma once
// Audio as state: sources that are playing or not. Nothing reaches a sound card.

#include "engine/component.hpp"

#include <string>

namespace rr::platform {

class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool play_on_awake = false;

    void play() {
        playing_ = true;
        ++play_count_;
    }
    void stop() { playing_ = false; }
    void pause() { playing_ = false; }
    bool is_playing() const { return playing_; }
    int play_count() const { return play_count_; }

    void awake() override {
        if (play_on_awake) play();
    }

  private:
    bool playing_ = false;
    int play_count_ = 0;
};

}  // namespace rr::platform
