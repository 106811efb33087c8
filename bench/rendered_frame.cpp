// The frames a player sees, as the window draws them, at 1280x720 under Mesa's software
// renderer, beside the game thread's share of the mission's frame:
//   BM_GameLogicFrame  the engine's frame in the car on the heaviest level
//   BM_FrameCopy       the copy of what is drawn that the game thread hands the window
//   BM_RenderedFrame/<screen>  drawing one screen's copy, finished (glFinish), on the
//                      drawing thread: every screen on the way from the splash to a mission
//                      and back, and the heaviest level on foot and in the car
// The heaviest level is the one of the thirty whose mission frame holds the most shapes.
// The screens are reached as a player reaches them, by the game's own commands
// (rendered_frame.play, its `screenshot` lines keep the frame). Each frame is timed on its
// own (median_frame_us), and the work of all threads is counted (cpu_us_per_frame); five
// runs. RR_BENCH_PICTURES=DIR also writes each screen's picture there, to see what was
// timed.

#include "app/host.hpp"
#include "app/screen_capture.hpp"
#include "frame_probe.hpp"
#include "mission_drive.hpp"
#include "render/frame.hpp"
#include "render/gl_renderer.hpp"
#include "render/headless_context.hpp"
#include "render/offscreen.hpp"
#include "render/png.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace rr::platform;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLogicFrames = 3000, kDrawnFrames = 100;

struct Level {
    int mode = 1, level = 0;
    std::size_t shapes = 0;
};

std::string assets_path() {
    const char* assets = std::getenv("RR_ASSETS");
    return assets ? assets : RR_SOURCE_DIR "/assets";
}

// The level whose mission, started, draws the most shapes.
const Level& heaviest_level() {
    static const Level heaviest = [] {
        Level best;
        for (int mode = 1; mode <= 3; ++mode)
            for (int level = 0; level < 10; ++level) {
                Engine e{rr::scenes::game_build_list()};
                e.set_real_clock(std::make_unique<ManualRealClock>());
                const char* why = nullptr;
                if (!rr::bench::start_mission(e, why, mode, level)) continue;
                rr::render::Frame f;
                rr::render::capture_frame(e, f);
                if (f.world.size() > best.shapes) best = {mode, level, f.world.size()};
            }
        return best;
    }();
    return heaviest;
}

std::string level_name(const Level& l) {
    return "mode " + std::to_string(l.mode) + " level " + std::to_string(l.level + 1);
}

struct Drive {
    Engine engine{rr::scenes::game_build_list()};
    bool ready = false;
    explicit Drive(benchmark::State& state) {
        engine.set_real_clock(std::make_unique<ManualRealClock>());
        const char* why = nullptr;
        const Level& l = heaviest_level();
        ready = rr::bench::start_drive(engine, why, l.mode, l.level);
        if (!ready) state.SkipWithError(why);
        state.SetLabel(level_name(l));
    }
};

void shapes(benchmark::State& state, const rr::render::Frame& f) {
    state.counters["shapes"] = static_cast<double>(f.world.size() + f.model_items.size());
}

void BM_GameLogicFrame(benchmark::State& state) {
    Drive d(state);
    if (!d.ready) return;
    rr::bench::time_frames(state, [&] { d.engine.step(rr::bench::kDt); });
}
BENCHMARK(BM_GameLogicFrame)
    ->Iterations(kLogicFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameCopy(benchmark::State& state) {
    Drive d(state);
    if (!d.ready) return;
    rr::render::Frame f;
    rr::render::capture_frame(d.engine, f);  // the buffers at their working size
    rr::bench::time_frames(state, [&] { rr::render::capture_frame(d.engine, f); });
    shapes(state, f);
}
BENCHMARK(BM_FrameCopy)
    ->Iterations(kLogicFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the screens

// Keeps the frame each `screenshot NAME.png` asks for, under NAME.
class KeepFrames : public rr::app::ScreenCapture {
  public:
    std::vector<std::pair<std::string, rr::render::Frame>> frames;
    bool save_png(const Engine& engine, const std::string& path, std::string&) override {
        rr::render::Frame f;
        rr::render::capture_frame(engine, f);
        frames.emplace_back(std::filesystem::path(path).stem().string(), std::move(f));
        return true;
    }
};

// Runs the part of rendered_frame.play that follows `# ads: NAME` lines of that network
// ("none" or "house") in a host of its own, on a fresh data folder.
bool play_screens(const std::string& ads, KeepFrames& keep, std::string& error) {
    std::ifstream file(RR_SOURCE_DIR "/bench/rendered_frame.play");
    if (!file) return error = "no bench/rendered_frame.play", false;
    std::string line, script, part;
    while (std::getline(file, line)) {
        if (line.rfind("# ads: ", 0) == 0) {
            part = line.substr(7);
            continue;
        }
        if (part == ads) script += line + "\n";
    }
    char folder[] = "/tmp/rr-bench-screens-XXXXXX";
    if (!mkdtemp(folder)) return error = "no data folder", false;
    rr::app::HostOptions options;
    options.data_dir = folder;
    options.assets = assets_path();
    options.quiet = true;
    options.seed = 7;
    options.wheel_variant = 7;
    options.ads = ads == "house" ? rr::app::AdNetworkChoice::House : rr::app::AdNetworkChoice::None;
    std::ostringstream out, err;
    int status = 0;
    {
        rr::app::Host host(options, rr::scenes::game_build_list(), out, err);
        if (!host.start()) {
            error = "the game did not start: " + err.str();
            std::filesystem::remove_all(folder);
            return false;
        }
        host.set_screen_capture(&keep);
        status = host.run_script(script, "rendered_frame.play");
    }
    std::filesystem::remove_all(folder);
    if (status != 0) return error = "rendered_frame.play (" + ads + "): " + err.str(), false;
    return true;
}

// Every screen's frame, in the order the player meets them, then the heaviest level.
std::vector<std::pair<std::string, rr::render::Frame>> screens(std::string& error) {
    KeepFrames keep;
    if (!play_screens("none", keep, error) || !play_screens("house", keep, error)) return {};
    const Level& l = heaviest_level();
    {
        Engine e{rr::scenes::game_build_list()};
        e.set_real_clock(std::make_unique<ManualRealClock>());
        const char* why = nullptr;
        if (!rr::bench::start_mission(e, why, l.mode, l.level)) return error = why, decltype(keep.frames){};
        e.input().set_axis("Vertical", 1.0f);
        e.run_for(1.5, rr::bench::kFps);
        keep.frames.emplace_back("heaviest-on-foot", rr::render::Frame{});
        rr::render::capture_frame(e, keep.frames.back().second);
    }
    {
        Engine e{rr::scenes::game_build_list()};
        e.set_real_clock(std::make_unique<ManualRealClock>());
        const char* why = nullptr;
        if (!rr::bench::start_drive(e, why, l.mode, l.level)) return error = why, decltype(keep.frames){};
        keep.frames.emplace_back("heaviest-in-car", rr::render::Frame{});
        rr::render::capture_frame(e, keep.frames.back().second);
    }
    return std::move(keep.frames);
}

// The drawing side, made once: a context of its own, the renderer and the target.
struct Drawing {
    std::unique_ptr<rr::render::HeadlessContext> context;
    rr::render::GlRenderer renderer;
    rr::render::OffscreenTarget target;
    std::string error;
    bool ready = false;
    Drawing() {
        // Mesa's software rasteriser, whatever the machine has.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        context = rr::render::HeadlessContext::create(error);
        if (!context || !context->make_current()) return;
        if (!renderer.init(error)) return;
        if (!target.bind(kWidth, kHeight)) {
            error = "no 1280x720 framebuffer";
            return;
        }
        ready = true;
    }
};

double process_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

Drawing& drawing() {
    static Drawing d;
    return d;
}

void BM_RenderedFrame(benchmark::State& state, const rr::render::Frame* f) {
    Drawing& d = drawing();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    d.target.bind(kWidth, kHeight);
    d.renderer.draw(*f, kWidth, kHeight);  // meshes and textures on the GPU side first
    glFinish();
    const double cpu_before = process_cpu_us();
    rr::bench::time_frames(state, [&] {
        d.renderer.draw(*f, kWidth, kHeight);
        glFinish();
    });
    // The frame's work on every thread, the game's and the driver's: a busy machine
    // stretches it less than the time on the clock.
    state.counters["cpu_us_per_frame"] =
        (process_cpu_us() - cpu_before) / static_cast<double>(state.iterations());
    shapes(state, *f);
    state.SetLabel(d.context->renderer_name());
}

void write_pictures(const std::vector<std::pair<std::string, rr::render::Frame>>& frames,
                    const std::string& folder) {
    Drawing& d = drawing();
    if (!d.ready) return;
    for (const auto& [name, f] : frames) {
        d.target.bind(kWidth, kHeight);
        d.renderer.draw(f, kWidth, kHeight);
        std::string why;
        if (!rr::render::write_png(folder + "/" + name + ".png", kWidth, kHeight,
                                   d.target.read_rgba(), why))
            std::cerr << "no picture of " << name << ": " << why << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    static const auto frames = screens(error);
    if (frames.empty()) std::cerr << "no screens to draw: " << error << "\n";
    std::cerr << "heaviest level: " << level_name(heaviest_level()) << ", "
              << heaviest_level().shapes << " shapes\n";
    for (const auto& [name, f] : frames)
        benchmark::RegisterBenchmark(("BM_RenderedFrame/" + name).c_str(), BM_RenderedFrame, &f)
            ->Iterations(kDrawnFrames)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMicrosecond);
    if (const char* folder = std::getenv("RR_BENCH_PICTURES")) write_pictures(frames, folder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
