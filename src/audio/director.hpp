#pragma once
// Turns the engine's audio state into mixer commands, once a frame on the game thread:
// sources that started, stopped, changed level or pitch, or went away; the master volume;
// the game's pause and the background; the button taps.

#include "audio/clip.hpp"
#include "audio/commands.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
class AudioSource;
}  // namespace rr::platform

namespace rr::audio {

inline constexpr const char* kTapClip = "tap";
inline constexpr float kTapGain = 0.5f;

class SoundDirector {
  public:
    explicit SoundDirector(const ClipBank& clips) : clips_(clips) {}

    // Appends the commands for what changed since the last call.
    void collect(platform::Engine& engine, std::vector<Command>& out);
    // Appends the commands that bring a mixer that has heard nothing yet to where the
    // others are: the master volume, the hold, and every sounding loop from its start.
    void snapshot(platform::Engine& engine, std::vector<Command>& out) const;

  private:
    struct Wanted {
        bool audible = false;
        float gain = 0.0f, pitch = 1.0f, pan = 0.0f;
    };
    static Wanted wanted(const platform::AudioSource& s);
    Command play(const platform::AudioSource& s, const Clip& clip, const Wanted& w,
                 std::uint32_t voice) const;
    const Clip* clip_for(platform::Engine& engine, const std::string& name);

    const ClipBank& clips_;
    std::uint32_t next_voice_ = 1;
    bool first_ = true;
    float master_ = 1.0f;
    bool paused_ = false, background_ = false;
    std::uint64_t taps_ = 0;
    std::set<std::string, std::less<>> missing_;  // clips already reported missing
};

}  // namespace rr::audio
