// One frame of the mission as the window shows it (mission_drive.hpp), at 1280x720 under
// Mesa's software renderer, beside the game thread's share of it:
//   BM_GameLogicFrame  the engine's frame, as every frame of play runs it
//   BM_FrameCopy       the copy of what is drawn that the game thread hands the window
//   BM_RenderedFrame   drawing that copy, finished (glFinish), on the drawing thread
// Each frame is timed on its own (median_frame_us); five runs on fresh engines.

#include "frame_probe.hpp"
#include "mission_drive.hpp"
#include "render/frame.hpp"
#include "render/gl_renderer.hpp"
#include "render/headless_context.hpp"
#include "render/offscreen.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace rr::platform;
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLogicFrames = 3000, kDrawnFrames = 300;

struct Drive {
    Engine engine{rr::scenes::game_build_list()};
    bool ready = false;
    Drive(benchmark::State& state) {
        engine.set_real_clock(std::make_unique<ManualRealClock>());
        const char* why = nullptr;
        ready = rr::bench::start_drive(engine, why);
        if (!ready) state.SkipWithError(why);
    }
};

void shapes(benchmark::State& state, const rr::render::Frame& f) {
    state.counters["shapes"] = static_cast<double>(f.world.size());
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

void BM_RenderedFrame(benchmark::State& state) {
    // Mesa's software rasteriser, whatever the machine has.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::string error;
    static std::unique_ptr<rr::render::HeadlessContext> context =
        rr::render::HeadlessContext::create(error);
    if (!context || !context->make_current()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Drive d(state);
    if (!d.ready) return;
    rr::render::GlRenderer renderer;
    if (!renderer.init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rr::render::OffscreenTarget target;
    if (!target.bind(kWidth, kHeight)) {
        state.SkipWithError("no 1280x720 framebuffer");
        return;
    }
    rr::render::Frame f;
    rr::render::capture_frame(d.engine, f);
    renderer.draw(f, kWidth, kHeight);  // meshes and textures on the GPU side first
    glFinish();
    rr::bench::time_frames(state, [&] {
        renderer.draw(f, kWidth, kHeight);
        glFinish();
    });
    shapes(state, f);
    state.SetLabel(context->renderer_name());
}
BENCHMARK(BM_RenderedFrame)
    ->Iterations(kDrawnFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
