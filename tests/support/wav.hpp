#pragma once
// Reading back what the recorder wrote, and the measures the sound tests take of it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rr::testing {

struct Wav {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    // Channel `ch` of frame `i`, -1 to 1.
    float at(std::size_t i, int ch) const { return samples[i * channels + ch] / 32768.0f; }
};

// A 16-bit PCM RIFF/WAVE file whose sizes agree with its length; none otherwise.
std::optional<Wav> read_wav(const std::filesystem::path& path);

// Root mean square of the left channel over frames [from, to).
double rms(const Wav& w, std::size_t from, std::size_t to);
// The largest step between two neighbouring samples of either channel over [from, to).
int largest_step(const Wav& w, std::size_t from, std::size_t to);
// The first frame at or after `from` whose left sample reaches `level` (0 to 1); none.
std::optional<std::size_t> first_above(const Wav& w, std::size_t from, float level);
// The fundamental of the left channel over [from, to) by autocorrelation, in hertz,
// searched between `lo` and `hi`.
double pitch_hz(const Wav& w, std::size_t from, std::size_t to, double lo, double hi);

}  // namespace rr::testing
