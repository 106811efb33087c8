#pragma once
// Mixes up to kVoices clips into 16-bit stereo at kSampleRate. A voice fades in when it
// starts and out when it stops, pauses or changes level (its own or the master's), so
// nothing clicks; the sum is clamped to full scale. Applying commands and rendering
// never allocate and never lock, so the audio callback can run both.

#include "audio/clip.hpp"
#include "audio/commands.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rr::audio {

class Mixer {
  public:
    static constexpr int kVoices = 32;
    // A fade from silence to full scale (or back) takes this many frames: 5 ms.
    static constexpr int kFadeFrames = kSampleRate / 200;

    void apply(const Command& c);
    // Writes `frames` interleaved stereo frames to `out` and moves every voice on.
    void render(std::int16_t* out, std::size_t frames);

    // Voices that are sounding or fading out.
    int busy_voices() const;
    bool is_voice_busy(std::uint32_t voice) const;

  private:
    struct Voice {
        std::uint32_t id = 0;  // 0: free
        const Clip* clip = nullptr;
        double position = 0.0;  // in clip frames
        float pitch = 1.0f;
        float gain = 1.0f;  // where the level is heading while sounding
        float level = 0.0f; // the level now
        float pan = 0.0f;
        bool loop = false;
        bool pausable = true;
        bool stopping = false;
        std::uint64_t started = 0;
    };
    static constexpr std::size_t kBlock = 256;

    Voice* find(std::uint32_t id);
    Voice& free_voice();
    void mix_voice(Voice& v, std::size_t frames);

    std::array<Voice, kVoices> voices_{};
    std::array<float, kBlock * kChannels> sum_{};
    float master_ = 1.0f;
    bool paused_ = false, background_ = false;
    std::uint64_t starts_ = 0;
};

}  // namespace rr::audio
