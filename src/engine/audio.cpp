#include "engine/audio.hpp"

#include "engine/engine.hpp"

#include <algorithm>

namespace rr::platform {

void AudioSource::awake() {
    engine().audio.sources.push_back(this);
}

// As the object comes up, each time: a panel shown again plays its sound again.
void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_destroy() {
    AudioState& audio = engine().audio;
    std::erase(audio.sources, this);
    if (heard.voice != 0) audio.released_voices.push_back(heard.voice);
}

void AudioListener::on_application_pause(bool paused) {
    engine().audio.in_background = paused;
}

}  // namespace rr::platform
