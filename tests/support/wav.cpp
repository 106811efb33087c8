/*
 * Loads a recorded sound file into memory and measures it, so that tests can judge loudness,
 * clicks, onset and pitch in numbers. read_wav accepts one fixed header layout of 44 bytes and
 * gives nothing for any other. The measures then work on the samples it returns, taking frame
 * ranges whose end is cut to the length of the recording.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rr::testing {

namespace {

// The top byte is widened to unsigned before its shift, as a byte of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t get32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<Wav> read_wav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The length test comes first, so the fixed offsets below stay inside the buffer.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 ||
        std::memcmp(bytes.data() + 36, "data", 4) != 0)
        return std::nullopt;
    const unsigned char* h = bytes.data();
    // The first size leaves out the 8 bytes before its content, the second the whole 44-byte
    // header.
    if (get32(h + 4) != bytes.size() - 8 || get32(h + 40) != bytes.size() - 44 ||
        get16(h + 20) != 1)
        return std::nullopt;
    Wav w;
    w.channels = get16(h + 22);
    w.rate = static_cast<int>(get32(h + 24));
    w.bits = get16(h + 34);
    if (w.bits != 16 || w.channels < 1) return std::nullopt;
    w.samples.resize((bytes.size() - 44) / 2);
    // The cast restores the sign: bytes FF FF read as 65535 and become -1.
    for (std::size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = static_cast<std::int16_t>(get16(h + 44 + 2 * i));
    return w;
}

double rms(const Wav& w, std::size_t from, std::size_t to) {
    to = std::min(to, w.frames());
    if (from >= to) return 0.0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(w.at(i, 0)) * w.at(i, 0);
    return std::sqrt(sum / double(to - from));
}

// Frame `from` is compared with the one before it, so a jump into the range counts; frame 0 has
// none before it.
int largest_step(const Wav& w, std::size_t from, std::size_t to) {
    to = std::min(to, w.frames());
    int step = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        for (int ch = 0; ch < w.channels; ++ch)
            step = std::max(step, std::abs(w.samples[i * w.channels + ch] -
                                           w.samples[(i - 1) * w.channels + ch]));
    return step;
}

std::optional<std::size_t> first_above(const Wav& w, std::size_t from, float level) {
    for (std::size_t i = from; i < w.frames(); ++i)
        if (std::fabs(w.at(i, 0)) >= level) return i;
    return std::nullopt;
}

// A lag is a period in frames: at 48000 Hz, searching 100 to 1000 Hz tries lags 48 to 480.
double pitch_hz(const Wav& w, std::size_t from, std::size_t to, double lo, double hi) {
    to = std::min(to, w.frames());
    const auto min_lag = static_cast<std::size_t>(w.rate / hi);
    const auto max_lag = static_cast<std::size_t>(w.rate / lo);
    // Every lag is summed over the same frames, which needs more than max_lag of them.
    if (to <= from + max_lag) return 0.0;
    std::vector<double> score(max_lag + 1, 0.0);
    double best = 0;
    for (std::size_t lag = min_lag; lag <= max_lag; ++lag) {
        double sum = 0, energy = 0, own = 0;
        for (std::size_t i = from; i + max_lag < to; ++i) {
            sum += double(w.at(i, 0)) * w.at(i + lag, 0);
            own += double(w.at(i, 0)) * w.at(i, 0);
            energy += double(w.at(i + lag, 0)) * w.at(i + lag, 0);
        }
        // Dividing by both energies makes the score independent of loudness; silence scores 0.
        score[lag] = own > 0 && energy > 0 ? sum / std::sqrt(own * energy) : 0;
        best = std::max(best, score[lag]);
    }
    // The shortest lag that repeats nearly as well as the best: a whole number of periods
    // repeats too, and would read as an octave down.
    for (std::size_t lag = min_lag + 1; lag < max_lag; ++lag)
        if (score[lag] >= 0.9 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1])
            return double(w.rate) / double(lag);
    // No lag strictly inside the range was a peak, so no pitch is reported.
    return 0.0;
}

}  // namespace rr::testing
