#pragma once
// The game's sound over an engine: the clips, the director that reads the engine's audio
// state once a frame, and where its commands go: a recording mixer on the game thread
// that renders each frame's share of sound into a WAV file (the frames' real time at
// kSampleRate, so a script run gives the same file every time), and the rings of any
// devices, whose own mixers play the same commands as they come.

#include "audio/clip.hpp"
#include "audio/command_ring.hpp"
#include "audio/director.hpp"
#include "audio/mixer.hpp"
#include "audio/wav_writer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
}

namespace rr::audio {

class SoundSystem {
  public:
    // Hooks the system into `engine` (a poller, and a kept object that hears the
    // application's pause) over `clips`; records into `wav_path` unless it is empty.
    // Null, with the reason, when the file cannot be written.
    static std::shared_ptr<SoundSystem> install(platform::Engine& engine,
                                                std::shared_ptr<const ClipBank> clips,
                                                const std::string& wav_path, std::string& error);
    ~SoundSystem();

    // A device's ring hears every command from the next frame on, after a snapshot of
    // what sounds now. The ring must outlive the system or be detached first; both on
    // the game thread, or before it runs.
    void attach(DeviceRing& ring);
    void detach(DeviceRing& ring);

    const ClipBank& clips() const { return *clips_; }
    bool recording() const { return wav_.is_open(); }
    std::uint64_t frames_recorded() const { return wav_.frames_written(); }
    // Closes the recording; false when a write failed along the way.
    bool finish();

    // What the poller does once a frame (and tests, frame by frame).
    void on_frame();

  private:
    SoundSystem(platform::Engine& engine, std::shared_ptr<const ClipBank> clips);
    struct Device {
        DeviceRing* ring;
        bool lost = false;  // commands were dropped: it must start afresh
    };
    // False when the ring was full and commands were dropped.
    bool send(DeviceRing& ring, const std::vector<Command>& commands);
    void resync(Device& d);

    platform::Engine& engine_;
    std::shared_ptr<const ClipBank> clips_;
    SoundDirector director_;
    std::vector<Command> commands_;
    Mixer recorder_;
    WavWriter wav_;
    std::vector<std::int16_t> block_;
    std::int64_t rendered_ = 0;  // frames of sound recorded so far
    std::vector<Device> devices_;
    std::vector<Command> snapshot_;
    bool ring_full_noted_ = false;
};

}  // namespace rr::audio
