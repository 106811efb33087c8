#include "app/host.hpp"

#include "engine/engine.hpp"
#include "engine/run_statics.hpp"
#include "services/ads/ad_sdks.hpp"
#include "services/device/background_work.hpp"
#include "services/device/build_settings_file.hpp"
#include "services/device/web_requests.hpp"

#include "audio/sound_system.hpp"
#include "audio/synth.hpp"

#include "app/commands.hpp"
#include "app/environment.hpp"
#include "app/host_clock.hpp"
#include "app/interrupt.hpp"
#include "app/world_view.hpp"
#include "scenes/reward_wheel_scene.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace rr::app {

namespace {

// Echoes the game's log: info lines to one stream, errors to the other, dressed for a
// terminal, and never through the progress line.
class StreamLogSink : public platform::LogSink {
  public:
    StreamLogSink(std::ostream& out, std::ostream& err, const Palette& out_palette,
                  const Palette& err_palette, StatusLine& status)
        : out_(out),
          err_(err),
          out_palette_(out_palette),
          err_palette_(err_palette),
          status_(status) {}
    void write(const platform::LogLine& line) override {
        status_.clear();
        if (line.level == platform::LogLevel::Error)
            err_ << err_palette_.error("error: " + line.text) << std::endl;
        else
            out_ << out_palette_.log(line.text) << std::endl;
    }

  private:
    std::ostream& out_;
    std::ostream& err_;
    const Palette& out_palette_;
    const Palette& err_palette_;
    StatusLine& status_;
};

}  // namespace

Host::Host(HostOptions options, platform::BuildList build_list, std::ostream& out,
           std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      engine_(std::make_unique<platform::Engine>(std::move(build_list))),
      out_palette_{options_.terminal.output, options_.terminal.colour},
      err_palette_{options_.terminal.errors, options_.terminal.colour},
      status_(out_) {
    // A host is a run of the game: a script, a bot's game or one started again after it
    // quit begins where the program does, whatever ran before it in this process.
    platform::reset_run_statics();
    engine_->log().add_sink(&capture_);
    if (!options_.quiet) {
        echo_ = std::make_unique<StreamLogSink>(out_, err_, out_palette_, err_palette_, status_);
        engine_->log().add_sink(echo_.get());
    }
    engine_->set_real_clock(std::make_unique<platform::ManualRealClock>());
    auto utc = std::make_unique<HostUtcClock>(*engine_, platform::SystemUtcClock().unix_seconds());
    utc_ = utc.get();
    engine_->set_utc_clock(std::move(utc));
}

Host::~Host() {
    // The work the game has not begun (a picture still to decode, a check still to answer)
    // would land in no frame now: the end waits only for what is under way.
    platform::work_in_hand(*engine_)->drop();
    // Unloading the scenes may still log; the sinks are members that outlive the engine.
    engine_.reset();
    house_ads_.reset();
    platform::reset_run_statics();
}

void Host::note(std::string_view text) {
    err_ << "robot-rescue: " << text << std::endl;
}

bool Host::start() {
    if (options_.fps < 1 || options_.fps > 1000) {
        note(fmt::format("the frame rate must be between 1 and 1000 frames per second, not {}",
                         options_.fps));
        return false;
    }
    platform::Engine& e = *engine_;

    std::filesystem::path data_dir =
        options_.data_dir.empty() ? default_data_dir() : std::filesystem::path(options_.data_dir);
    if (data_dir.empty()) {
        note("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
        return false;
    }
    options_.data_dir = data_dir.string();  // the console keeps its history there too
    std::string why;
    auto store = open_settings_store(data_dir, e.log(), e.utc(), why);
    if (!store) {
        note(why);
        return false;
    }
    e.set_settings_store(std::move(store));

    if (!options_.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.assets, ec))
            note(fmt::format(
                "the assets folder \"{}\" does not exist; the shipped content will be missing",
                options_.assets));
        e.app().set_streaming_assets_path(streaming_assets_path(options_.assets));
        e.app().set_assets_path(options_.assets);
        e.build_settings() =
            platform::load_build_settings(build_settings_path(options_.assets), e.log());
        e.app().set_identifier(e.build_settings().application_identifier);
    }
    e.app().set_platform(options_.platform);
    scenes::set_wheel_variant(options_.wheel_variant);
    if (options_.seed) e.random().seed(*options_.seed);
    link_opener_ = make_link_opener(options_.open_links, e.log());
    if (link_opener_) e.app().set_link_opener(link_opener_.get());
    // A script's frames run far ahead of real time: in lock-step they wait for the
    // network too, or a real server's answer would land in a different frame every run.
    platform::web_requests(e).wait_for_transfers_in_lockstep(true);
    set_up_cloud_services(e, options_, data_dir);
    install_ads();
    if (options_.window || !options_.audio_out.empty()) {
        sound_ = audio::SoundSystem::install(e, audio::make_game_sounds(), options_.audio_out, why);
        if (!sound_) {
            note(why);
            return false;
        }
    }

    boot();
    return true;
}

void Host::install_ads() {
    platform::Engine& e = *engine_;
    if (options_.ads == AdNetworkChoice::None) {
        // The scripted SDKs left alone: nothing is ever ready, nothing ever loads.
        platform::ads::install_ad_sdks(e, nullptr, nullptr);
        return;
    }
    std::vector<platform::ads::HouseCreative> creatives;
    if (!options_.assets.empty())
        creatives = platform::ads::load_house_creatives(house_ads_path(options_.assets),
                                                        e.build_settings(), e.log());
    house_ads_ = platform::ads::HouseAdNetwork::install(e, std::move(creatives));
}

void Host::request_stop(std::string reason) {
    {
        std::lock_guard lock(stop_mutex_);
        if (stop_requested_.load()) return;
        stop_reason_ = std::move(reason);
    }
    stop_requested_.store(true);
}

void Host::set_lockstep(bool on) {
    if (on == lockstep_) return;
    lockstep_ = on;
    utc_->before_clock_change();
    if (on)
        engine_->set_real_clock(std::make_unique<platform::ManualRealClock>());
    else
        engine_->set_real_clock(std::make_unique<platform::SteadyRealClock>());
    utc_->after_clock_change();
}

void Host::move_clock_on(std::int64_t seconds) {
    utc_->move_on(seconds);
}

bool Host::set_app_paused(bool paused) {
    if (paused == app_paused_) return false;
    app_paused_ = paused;
    engine_->send_application_pause(paused);
    return true;
}

void Host::boot() {
    const platform::BuildList& list = engine_->build_list();
    if (list.empty()) {
        note("the build list is empty: no scene is loaded");
        return;
    }
    if (!list.by_index(0)) {
        note("the build list has no scene at index 0: no scene is loaded");
        return;
    }
    engine_->load_scene(0);
    if (options_.script.empty()) {
        frame();
        return;
    }
    // A script's first frame does not wait for the pictures and texts its scene asks for:
    // the work is held, and done and landed before the script first looks at the game or
    // runs a frame (settle_boot_work). A script that never looks drops it on its way out,
    // as the game drops the work it has not begun when it quits.
    auto in_hand = platform::work_in_hand(*engine_);
    in_hand->hold(true);
    frame();
    in_hand->hold(false);
    boot_work_in_hand_ = true;
}

void Host::settle_boot_work() {
    if (!boot_work_in_hand_) return;
    boot_work_in_hand_ = false;
    platform::work_in_hand(*engine_)->settle();
}

int Host::run(std::istream& in) {
    return options_.script.empty() ? run_console(in) : run_script_file(options_.script);
}

long Host::frames_for(double seconds) const {
    if (!(seconds > 0)) return 0;
    return static_cast<long>(std::ceil(seconds * options_.fps - 1e-9));
}

bool Host::frame(bool paced) {
    if (stop_requested_.load()) return false;
    if (interruptible_ && interrupt_pending()) return false;
    settle_boot_work();
    const double dt = frame_seconds();
    if (paced && real_time_waits_) {
        using clock = std::chrono::steady_clock;
        const auto step =
            std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt));
        const auto now = clock::now();
        if (next_tick_ + step < now)
            next_tick_ = now;  // the first frame of a wait, or running late
        std::this_thread::sleep_until(next_tick_);
        next_tick_ += step;
    }
    engine_->step(dt);
    ++progress_.frames_done;
    if (status_.enabled()) show_progress();
    return true;
}

bool Host::frames(long n, bool paced) {
    progress_.frames_asked = n;
    for (long i = 0; i < n; ++i)
        if (!frame(paced)) return false;
    return true;
}

// "wait 30: 12.4 / 30.0 s, countdown 2:14", after half a second and ten times a second.
void Host::show_progress() {
    using namespace std::chrono_literals;
    const auto now = std::chrono::steady_clock::now();
    if (now - progress_.began < 500ms || now - progress_.shown < 100ms) return;
    progress_.shown = now;
    std::string text = fmt::format("{}: {:.1f}", progress_.command,
                                   static_cast<double>(progress_.frames_done) * frame_seconds());
    if (progress_.frames_asked > 0)
        text +=
            fmt::format(" / {:.1f}", static_cast<double>(progress_.frames_asked) * frame_seconds());
    text += " s";
    if (auto countdown = shown_countdown(*engine_)) text += ", countdown " + *countdown;
    text += interruptible_ ? "  (Ctrl-C stops)" : "";
    status_.show(text);
}

Outcome Host::execute(const Command& command) {
    Outcome outcome = begin_command(command);
    long done = 0;
    while (outcome.then)
        if (auto o = command_frame(*outcome.then, done)) outcome = std::move(*o);
    return end_command(std::move(outcome));
}

Outcome Host::begin_command(const Command& command) {
    progress_ = {command.source, 0, 0, std::chrono::steady_clock::now(), {}};
    if (stop_requested_.load()) return {};  // end_command says why
    if (interruptible_) clear_interrupt();
    if (command.sees_work) settle_boot_work();
    try {
        return command.run(*this);
    } catch (const std::exception& e) {
        return {Status::Error, e.what()};
    }
}

std::optional<Outcome> Host::command_frame(const FrameRun& run, long& done) {
    try {
        const bool last = done >= run.count;
        if (run.check)
            if (auto o = run.check(*this, last)) return o;
        if (last) return Outcome{};
        if (done == 0 && run.counted) progress_.frames_asked = run.count;
        if (!frame(run.paced)) return Outcome{};  // stopped: end_command says why
        ++done;
        return std::nullopt;
    } catch (const std::exception& e) {
        return Outcome{Status::Error, e.what()};
    }
}

Outcome Host::end_command(Outcome outcome) {
    status_.clear();
    if (stop_requested_.load()) {
        std::lock_guard lock(stop_mutex_);
        return Outcome{Status::Interrupted,
                       fmt::format("after {:.1f} s: {}",
                                   static_cast<double>(progress_.frames_done) * frame_seconds(),
                                   stop_reason_)};
    }
    if (interruptible_ && interrupt_pending()) {
        clear_interrupt();
        return {Status::Interrupted,
                fmt::format("after {:.1f} s",
                            static_cast<double>(progress_.frames_done) * frame_seconds())};
    }
    return outcome;
}

}  // namespace rr::app
