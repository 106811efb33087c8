#pragma once
// The robot-rescue host: an engine over a build list, driven frame by frame (1/fps of
// game time each), with the script runner and the console on top. Scripts run in
// lock-step on a manual clock, where a frame waits for the work it started, so a script is
// the same run every time; live play (the console, the window) runs on the steady clock,
// where the game thread never waits for a worker.

#include "app/console_output.hpp"
#include "app/options.hpp"
#include "services/ads/house_ads.hpp"
#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class Engine;

}  // namespace rr::platform
namespace rr::audio {
class SoundSystem;
}

namespace rr::app {

class HostUtcClock;
struct Command;
struct FrameRun;
struct Outcome;
class ScreenCapture;
class ScriptRun;

class Host {
  public:
    // The game's log goes to `out` (errors to `err`) unless quiet; the host's own notes
    // and script failures go to `err`; `look`, `prefs` and `log` print to `out`.
    Host(HostOptions options, platform::BuildList build_list, std::ostream& out, std::ostream& err);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Sets up the services (settings store in the data folder, assets, platform kind,
    // seed) and boots the build list at index 0. False, with a note, when it cannot.
    bool start();

    // The options' script, else the console on `in`.
    int run(std::istream& in);
    // Exit codes: 0 every command ran and every expect held; 1 an expect failed; 2 a
    // usage, parse or unknown-object error. A script is parsed whole before it runs.
    int run_script_file(const std::string& path);
    int run_script(std::string_view text, std::string_view name = "script");
    // The text of a script file; nothing, with a note, when it cannot be read.
    std::optional<std::string> read_script_file(const std::string& path);
    // The same commands typed at a prompt, plus `help`, `run FILE` and `quit`; returns 0.
    // Lines are edited with history and completion when the options say standard input
    // and output are a terminal (and no window reads the terminal), else read from `in` as
    // they come, with a prompt only on a terminal.
    int run_console(std::istream& in);
    int run_console(class LineReader& reader);

    // --- Used by the commands.
    platform::Engine& engine() { return *engine_; }
    const platform::Engine& engine() const { return *engine_; }
    platform::CaptureLogSink& captured() { return capture_; }
    std::ostream& out() { return out_; }
    const HostOptions& options() const { return options_; }
    // Who takes the `screenshot` pictures; none: the command reports that it cannot.
    void set_screen_capture(ScreenCapture* capture) { screen_capture_ = capture; }
    ScreenCapture* screen_capture() const { return screen_capture_; }
    double frame_seconds() const { return 1.0 / options_.fps; }
    // Frames that cover `seconds` of real time.
    long frames_for(double seconds) const;
    // One frame of 1/fps. A paced frame also waits for that real time to pass, when the
    // host runs the console; the game's time advances by 1/fps either way. On the console
    // Ctrl-C stops the running command: the frame is not run and the answer is false.
    bool frame(bool paced = false);
    bool frames(long n, bool paced = false);

    // From any thread: the game stops at the next frame, as it does for Ctrl-C on the
    // console, and for good: the running command and every later one end at once
    // ("interrupted ... : `reason`"), and the console leaves. The window closing does this.
    void request_stop(std::string reason);
    bool stop_requested() const { return stop_requested_.load(); }

    // Lock-step (scripts; the default) or live play; see the top of this file.
    void set_lockstep(bool on);
    bool lockstep() const { return lockstep_; }

    // The game's sound (with --window or --audio-out), else null.
    audio::SoundSystem* sound() { return sound_.get(); }
    // The house ad network, or null when the game runs with `--ads none`.
    platform::ads::HouseAdNetwork* house_ads() { return house_ads_.get(); }
    // Moves the game's UTC wall clock on.
    void move_clock_on(std::int64_t seconds);
    // The player leaves the game (true) or comes back (false); false when it already had.
    bool set_app_paused(bool paused);
    // A line of the host's own on the error stream ("robot-rescue: ...").
    void note(std::string_view text);

  private:
    friend class ScriptRun;
    // A command: its own part, then the frames it asks for, one a call to command_frame
    // (an outcome once they are over), then end_command, which says if it was stopped.
    Outcome execute(const Command& command);
    Outcome begin_command(const Command& command);
    std::optional<Outcome> command_frame(const FrameRun& run, long& done);
    Outcome end_command(Outcome outcome);
    void report_script_line(std::string_view name, int line, std::string_view source,
                            std::string_view what);
    void show_progress();
    bool run_console_line(const std::string& line, bool& armed);
    // After a script stops: the screen as `look` shows it, indented, on the error stream.
    void print_screen_at_failure();
    void boot();
    void install_ads();
    // Lands the work the boot frame of a script left in hand; see boot().
    void settle_boot_work();

    HostOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    // The sinks and the link opener outlive the engine, which logs while it unloads.
    platform::CaptureLogSink capture_;
    std::unique_ptr<platform::LogSink> echo_;
    std::unique_ptr<platform::LinkOpener> link_opener_;
    std::unique_ptr<platform::Engine> engine_;
    HostUtcClock* utc_ = nullptr;  // owned by the engine
    std::shared_ptr<platform::ads::HouseAdNetwork> house_ads_;
    std::shared_ptr<audio::SoundSystem> sound_;
    bool app_paused_ = false;
    bool lockstep_ = true;
    bool boot_work_in_hand_ = false;
    std::atomic<bool> stop_requested_{false};
    mutable std::mutex stop_mutex_;
    std::string stop_reason_;  // under stop_mutex_
    bool real_time_waits_ = false;
    bool interruptible_ = false;  // the console: Ctrl-C stops a command
    ScreenCapture* screen_capture_ = nullptr;
    std::chrono::steady_clock::time_point next_tick_{};
    // The running command, for its progress line.
    struct Progress {
        std::string command;
        long frames_done = 0;
        long frames_asked = 0;  // 0: not known
        std::chrono::steady_clock::time_point began{}, shown{};
    } progress_;
    Palette out_palette_, err_palette_;
    StatusLine status_;
};

// A script on a host, played a slice at a time: the web page returns to the browser
// between slices to show the frame. The script is parsed whole first, so a mistake on a
// late line runs nothing; it plays in lock-step, also when the console runs it, as it
// does with --script.
class ScriptRun {
  public:
    ScriptRun(Host& host, std::string_view text, std::string_view name);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Plays on until the script ends, or until `go_on` answers false between two frames;
    // the exit code (as Host::run_script's) once it has ended.
    std::optional<int> resume(const std::function<bool()>& go_on);
    std::optional<int> code() const { return code_; }

  private:
    Host& host_;
    std::string name_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::unique_ptr<Outcome> running_;  // the command under way, with its frames
    long frames_done_ = 0;
    std::optional<int> code_;
    std::optional<bool> was_lockstep_;  // set while it plays
};

}  // namespace rr::app
