#include "audio/sound_system.hpp"

#include "engine/audio.hpp"
#include "engine/engine.hpp"

#include <algorithm>
#include <cmath>

namespace rr::audio {

SoundSystem::SoundSystem(platform::Engine& engine, std::shared_ptr<const ClipBank> clips)
    : engine_(engine), clips_(std::move(clips)), director_(*clips_) {
    commands_.reserve(256);
}

SoundSystem::~SoundSystem() {
    finish();
}

std::shared_ptr<SoundSystem> SoundSystem::install(platform::Engine& engine,
                                                  std::shared_ptr<const ClipBank> clips,
                                                  const std::string& wav_path,
                                                  std::string& error) {
    std::shared_ptr<SoundSystem> system(new SoundSystem(engine, std::move(clips)));
    if (!wav_path.empty() && !system->wav_.open(wav_path, error)) return nullptr;
    // The recording starts where the engine's real time is now.
    system->rendered_ = std::llround(engine.unscaled_time() * kSampleRate);
    platform::GameObject& listener = engine.persistent_scene().create("AudioListener");
    listener.add_component<platform::AudioListener>();
    engine.add_poller([weak = std::weak_ptr<SoundSystem>(system)] {
        if (auto s = weak.lock()) s->on_frame();
    });
    return system;
}

void SoundSystem::attach(DeviceRing& ring) {
    if (std::find(devices_.begin(), devices_.end(), &ring) != devices_.end()) return;
    std::vector<Command> now;
    director_.snapshot(engine_, now);
    send(ring, now);
    devices_.push_back(&ring);
}

void SoundSystem::detach(DeviceRing& ring) {
    std::erase(devices_, &ring);
}

bool SoundSystem::finish() {
    return wav_.close();
}

void SoundSystem::send(DeviceRing& ring, const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (ring.push(c)) continue;
        // The device has stopped taking commands (its callback does not run): it misses them.
        if (!ring_full_noted_)
            engine_.log().info("audio: the sound device is not keeping up; sounds are dropped");
        ring_full_noted_ = true;
        return;
    }
}

void SoundSystem::on_frame() {
    commands_.clear();
    director_.collect(engine_, commands_);
    for (DeviceRing* ring : devices_) send(*ring, commands_);
    if (!wav_.is_open()) return;
    for (const Command& c : commands_) recorder_.apply(c);
    const std::int64_t due = std::llround(engine_.unscaled_time() * kSampleRate);
    while (rendered_ < due) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(due - rendered_, 4096));
        block_.resize(n * kChannels);
        recorder_.render(block_.data(), n);
        wav_.write(block_.data(), n);
        rendered_ += static_cast<std::int64_t>(n);
    }
}

}  // namespace rr::audio
