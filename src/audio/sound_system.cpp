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
    for (const Device& d : devices_)
        if (d.ring == &ring) return;
    devices_.push_back({&ring, true});
    resync(devices_.back());
}

void SoundSystem::detach(DeviceRing& ring) {
    std::erase_if(devices_, [&](const Device& d) { return d.ring == &ring; });
}

// A device that missed commands (or has heard none) starts again from what sounds now,
// once its ring has room for all of it.
void SoundSystem::resync(Device& d) {
    snapshot_.clear();
    Command reset;
    reset.kind = Command::Kind::Reset;
    snapshot_.push_back(reset);
    director_.snapshot(engine_, snapshot_);
    if (d.ring->free_slots() < snapshot_.size() + 1) return;
    d.lost = !send(*d.ring, snapshot_);
}

bool SoundSystem::finish() {
    return wav_.close();
}

bool SoundSystem::send(DeviceRing& ring, const std::vector<Command>& commands) {
    for (const Command& c : commands) {
        if (ring.push(c)) continue;
        // The game runs faster than the device plays (a script in a window), or its
        // callback has stopped: it misses commands until it catches up.
        if (!ring_full_noted_)
            engine_.log().info("audio: the sound device is not keeping up; sounds are dropped");
        ring_full_noted_ = true;
        return false;
    }
    return true;
}

void SoundSystem::on_frame() {
    commands_.clear();
    director_.collect(engine_, commands_);
    for (Device& d : devices_) {
        if (d.lost)
            resync(d);  // this frame's changes are in the snapshot
        else
            d.lost = !send(*d.ring, commands_);
    }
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
