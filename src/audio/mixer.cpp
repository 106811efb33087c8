#include "audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace rr::audio {

namespace {

constexpr float kFadeStep = 1.0f / Mixer::kFadeFrames;

float toward(float now, float target) {
    if (now < target) return std::min(target, now + kFadeStep);
    if (now > target) return std::max(target, now - kFadeStep);
    return now;
}

float finite_or(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

Mixer::Voice* Mixer::find(std::uint32_t id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// A free voice, else one fading out, else the oldest one that does not loop, else the
// oldest of all: a new sound matters more than an old one.
Mixer::Voice& Mixer::free_voice() {
    Voice* pick = nullptr;
    auto rank = [](const Voice& v) { return v.id == 0 ? 0 : v.stopping ? 1 : !v.loop ? 2 : 3; };
    for (Voice& v : voices_) {
        if (!pick || rank(v) < rank(*pick) || (rank(v) == rank(*pick) && v.started < pick->started))
            pick = &v;
    }
    return *pick;
}

void Mixer::apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Play: {
            if (c.voice == 0 || !c.clip || c.clip->samples.empty()) return;
            Voice* v = find(c.voice);
            if (!v) v = &free_voice();
            *v = Voice{};
            v->id = c.voice;
            v->clip = c.clip;
            v->loop = c.loop;
            v->pausable = c.pausable;
            v->started = ++starts_;
            [[fallthrough]];
        }
        case Command::Kind::Set: {
            Voice* v = find(c.voice);
            if (!v) return;
            v->gain = std::clamp(finite_or(c.gain, 0.0f), 0.0f, 1.0f);
            v->pitch = std::clamp(finite_or(c.pitch, 1.0f), 0.01f, 8.0f);
            v->pan = std::clamp(finite_or(c.pan, 0.0f), -1.0f, 1.0f);
            return;
        }
        case Command::Kind::Stop:
            if (Voice* v = find(c.voice)) v->stopping = true;
            return;
        case Command::Kind::Master:
            master_ = std::clamp(finite_or(c.gain, 0.0f), 0.0f, 1.0f);
            return;
        case Command::Kind::Hold:
            paused_ = c.paused;
            background_ = c.background;
            return;
        case Command::Kind::Reset:
            for (Voice& v : voices_) v.stopping = true;
            return;
        case Command::Kind::Tick:
            return;
    }
}

void Mixer::mix_voice(Voice& v, std::size_t frames) {
    const std::vector<float>& s = v.clip->samples;
    const double length = static_cast<double>(s.size());
    const bool held = background_ || (v.pausable && paused_);
    // The master gain is part of each voice's level, so a voice that starts while the
    // master is down stays silent, and one playing fades with it.
    const float target = (held || v.stopping) ? 0.0f : v.gain * master_;
    // Balance: the far side fades as the pan moves away from it; the centre is full in both.
    const float left = std::min(1.0f, 1.0f - v.pan), right = std::min(1.0f, 1.0f + v.pan);
    for (std::size_t i = 0; i < frames; ++i) {
        v.level = toward(v.level, target);
        if (v.level == 0.0f && target == 0.0f) {
            if (v.stopping) {
                v.id = 0;  // faded out: the voice is free
            } else if (!held) {
                // Silent but running: it moves on unheard.
                v.position += v.pitch * static_cast<double>(frames - i);
                if (v.position >= length) {
                    if (v.loop)
                        v.position = std::fmod(v.position, length);
                    else
                        v.id = 0;
                }
            }
            return;  // held: it waits where it is
        }
        const auto at = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        const float a = s[at];
        const float b = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        const float x = (a + (b - a) * frac) * v.level;
        sum_[2 * i] += x * left;
        sum_[2 * i + 1] += x * right;
        v.position += v.pitch;
        if (v.position >= length) {
            if (!v.loop) {
                v.id = 0;
                return;
            }
            v.position = std::fmod(v.position, length);
        }
    }
}

void Mixer::render(std::int16_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlock);
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(2 * n), 0.0f);
        for (Voice& v : voices_)
            if (v.id != 0) mix_voice(v, n);
        for (std::size_t i = 0; i < n; ++i) {
            for (int ch = 0; ch < kChannels; ++ch) {
                const float x = std::clamp(sum_[2 * i + ch], -1.0f, 1.0f);
                out[2 * i + ch] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
            }
        }
        out += 2 * n;
        frames -= n;
    }
}

int Mixer::busy_voices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

bool Mixer::is_voice_busy(std::uint32_t voice) const {
    return voice != 0 && std::any_of(voices_.begin(), voices_.end(),
                                     [voice](const Voice& v) { return v.id == voice; });
}

}  // namespace rr::audio
