#pragma once
// Writes 16-bit stereo PCM at kSampleRate to a RIFF/WAVE file as it comes. The header's
// sizes are brought up to date every second of sound and when the file is closed, so a
// run cut short still leaves a file that players read.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace rr::audio {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or empties) the file; false, with the reason, when it cannot.
    bool open(const std::string& path, std::string& error);
    bool is_open() const { return file_.is_open(); }
    // `frames` interleaved stereo frames.
    void write(const std::int16_t* samples, std::size_t frames);
    // False when a write failed along the way (the disk is full, say).
    bool close();
    std::uint64_t frames_written() const { return frames_; }

  private:
    void write_header();

    std::ofstream file_;
    std::string path_;
    std::uint64_t frames_ = 0;
    std::uint64_t frames_at_header_ = 0;
    bool failed_ = false;
};

}  // namespace rr::audio
