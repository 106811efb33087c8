/*
 * Streams samples into a WAV file behind a 44-byte header that is rewritten in place. Opening
 * writes a header for zero frames; writing appends samples and counts frames, and the count goes
 * into the header again after each further second of sound and at closing. A failed write is
 * remembered until the next successful open and decides what closing returns.
 */
#include "audio/wav_writer.hpp"

#include "audio/clip.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace rr::audio {

namespace {

constexpr std::uint32_t kBytesPerFrame = kChannels * 2;
// RIFF sizes are 32-bit: past this many frames the header stops counting (some 6 hours).
constexpr std::uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / kBytesPerFrame;

void put16(char* at, std::uint16_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}
void put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool WavWriter::open(const std::string& path, std::string& error) {
    // An open stream cannot be opened again, so an earlier recording is completed first.
    close();
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the sound file \"" + path + "\"";
        return false;
    }
    path_ = path;
    frames_ = frames_at_header_ = 0;
    failed_ = false;
    write_header();
    return true;
}

void WavWriter::write_header() {
    const auto frames = static_cast<std::uint32_t>(std::min(frames_, kMaxFrames));
    const std::uint32_t data_bytes = frames * kBytesPerFrame;
    std::array<char, 44> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // RIFF counts what follows its first 8 bytes: 100 stereo frames give 36 + 400 = 436.
    put32(&h[4], 36 + data_bytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], kChannels);
    put32(&h[24], kSampleRate);
    put32(&h[28], kSampleRate * kBytesPerFrame);
    put16(&h[32], kBytesPerFrame);
    put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data_bytes);
    // In a new file this is 0, and the position stays behind the header, where samples begin.
    // Later it must return to the end, or new samples would overwrite the first ones.
    const auto end = file_.tellp();
    file_.seekp(0);
    file_.write(h.data(), h.size());
    if (end > 0) file_.seekp(end);
    frames_at_header_ = frames_;
    if (!file_) failed_ = true;
}

void WavWriter::write(const std::int16_t* samples, std::size_t frames) {
    if (!file_.is_open() || frames == 0) return;
    if constexpr (std::endian::native == std::endian::little) {
        file_.write(reinterpret_cast<const char*>(samples),
                    static_cast<std::streamsize>(frames * kBytesPerFrame));
    } else {
        for (std::size_t i = 0; i < frames * kChannels; ++i) {
            char b[2];
            put16(b, static_cast<std::uint16_t>(samples[i]));
            file_.write(b, 2);
        }
    }
    if (!file_) failed_ = true;
    frames_ += frames;
    if (frames_ - frames_at_header_ >= static_cast<std::uint64_t>(kSampleRate)) write_header();
}

bool WavWriter::close() {
    // A second close, such as the destructor's, repeats the earlier result.
    if (!file_.is_open()) return !failed_;
    write_header();
    file_.close();
    if (!file_) failed_ = true;
    return !failed_;
}

}  // namespace rr::audio
