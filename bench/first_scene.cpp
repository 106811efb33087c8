// The first scene of the game's build list as a player's first start meets it: a fresh
// store (no consent yet, so the privacy text is read and deciphered) and the shipped
// content, run for its first three seconds at 60 frames a second, each frame paced to its
// 1/60 s. Reports the game thread's frame times: the longest frame, the median frame and
// which frame was the longest (0 is the frame that builds the scene). Target: no frame
// above 2 ms.
//
//   bench_first_scene [benchmark flags]
//
// real_clock is the game on a real clock: the game thread never waits for the pictures or
// the privacy text, which arrive when the worker has them. manual_clock is the host of
// scripts and tests, where each frame ends by waiting for the work it started, so that a
// run is the same run; its longest frame is the price of that.
//
// The content comes from the repository's assets/, or from $RR_ASSETS.

#include "app/environment.hpp"
#include "app/options.hpp"
#include "bot/error_watch.hpp"
#include "scenes/first_scene.hpp"
#include "menus/privacy_policy_ui_text.hpp"
#include "menus/privacy_text_getter.hpp"
#include "services/device/build_settings_file.hpp"
#include "services/device/sqlite_settings_backend.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace rr;
using namespace rr::platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFps = 60;
constexpr int kFrames = 3 * kFps;
constexpr double kTargetMs = 2.0;

fs::path assets_dir() {
    const char* env = std::getenv("RR_ASSETS");
    return env ? fs::path(env) : fs::path(RR_SOURCE_DIR) / "assets";
}

class TempFolder {
  public:
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "rr-bench-first-scene-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

GameObject* find(Engine& e, std::string_view name) {
    GameObject* found = nullptr;
    for (Scene* s : e.loaded_scenes())
        s->for_each_object([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
    return found;
}

// Why the run did not do what a first start does, or empty.
std::string check_run(Engine& e, const CaptureLogSink& log) {
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Error && !rr::bot::ErrorWatch::by_design(line.text))
            return "error line: " + line.text;
    for (const char* picture : {"UserSplash", "consenttad_tickpanel"}) {
        GameObject* o = find(e, picture);
        Image* image = o ? o->get_component<Image>() : nullptr;
        if (!image || !image->sprite) return std::string(picture) + " shows no picture";
    }
    GameObject* o = find(e, "privacyUI[0]");
    Text* text = o ? o->get_component<Text>() : nullptr;
    if (!text || text->text == scenes::kPrivacyTextPlaceholder)
        return "the privacy text was not deciphered";
    return {};
}

void BM_FirstSceneFrames(benchmark::State& state, bool real_clock) {
    const fs::path assets = assets_dir();
    std::vector<double> ms;
    std::string failure;
    for (auto _ : state) {
        // The run-wide statics as they are when the program starts.
        Privacy_PolicyUIText::result.clear();
        Privacy_PolicyUIText::check = false;
        PrivacyTextGetter::privacy_Content.clear();

        TempFolder data;
        Engine e(scenes::game_build_list());
        CaptureLogSink log;
        e.log().add_sink(&log);
        if (real_clock)
            e.set_real_clock(std::make_unique<SteadyRealClock>());
        else
            e.set_real_clock(std::make_unique<ManualRealClock>());
        e.set_settings_store(open_settings_store(data.path(), e.log(), e.utc()));
        e.build_settings() = load_build_settings(assets / "build-settings.json", e.log());
        e.app().set_streaming_assets_path((assets / "StreamingAssets").string());
        // The cloud services as the program sets them up, over the shipped settings.
        app::HostOptions options;
        options.assets = assets.string();
        app::set_up_cloud_services(e, options, data.path());

        ms.assign(kFrames, 0.0);
        const auto step =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFps));
        auto tick = Clock::now();
        e.load_scene(0);
        for (int i = 0; i < kFrames; ++i) {
            std::this_thread::sleep_until(tick);
            tick += step;
            const auto t0 = Clock::now();
            if (real_clock)
                e.frame();
            else
                e.step(1.0 / kFps);
            ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
        failure = check_run(e, log);
        e.log().remove_sink(&log);
    }
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const auto slowest = std::max_element(ms.begin(), ms.end());
    std::vector<double> sorted = ms;
    std::nth_element(sorted.begin(), sorted.begin() + kFrames / 2, sorted.end());
    state.counters["max_us"] = 1000.0 * *slowest;
    state.counters["median_us"] = 1000.0 * sorted[kFrames / 2];
    state.counters["slowest_frame"] = static_cast<double>(slowest - ms.begin());
    state.counters["over_2ms"] = static_cast<double>(
        std::count_if(ms.begin(), ms.end(), [](double m) { return m > kTargetMs; }));
}

double max_of(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

// One run of three seconds per repetition; the first repetition is the program's first
// start of the scene (nothing warmed up), so it is shown on its own line too.
BENCHMARK_CAPTURE(BM_FirstSceneFrames, real_clock, true)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", max_of)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSceneFrames, manual_clock, false)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", max_of)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
