#pragma once
// Sounds as the mixer plays them: mono samples at the output's rate, by name.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rr::audio {

inline constexpr int kSampleRate = 48000;  // frames a second, at the output and in every clip
inline constexpr int kChannels = 2;        // the output is stereo

struct Clip {
    std::string name;
    std::vector<float> samples;  // mono, -1 to 1
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// Every clip the game can play. Made once and never changed after, so the mixer may hold
// pointers into it from any thread.
class ClipBank {
  public:
    // Adds (or replaces) a clip; only before the bank is shared.
    const Clip& add(std::string name, std::vector<float> samples);
    const Clip* find(std::string_view name) const;
    std::size_t size() const { return clips_.size(); }
    const std::map<std::string, Clip, std::less<>>& clips() const { return clips_; }

  private:
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace rr::audio
