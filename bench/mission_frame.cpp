// The cost of one frame of the real mission (mission_drive.hpp). Every frame is timed on
// its own; nine runs, each on a fresh engine, and the aggregates give the median over the
// runs of each run's median frame. Once as the scene comes up alone, with no remote
// defaults registered, and once with the game's defaults registered first.

#include "frame_probe.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/timer.hpp"
#include "mission/trigger_manager.hpp"
#include "mission_drive.hpp"
#include "remote/remote_parameters.hpp"
#include "services/cloud/cloud_services.hpp"
#include "engine/engine.hpp"
#include "engine/physics/broad_phase.hpp"
#include "kit/car_controller.hpp"
#include "engine/ui/ui.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rr::platform;

using rr::bench::kDt;
using rr::bench::kFps;
using rr::bench::start_drive;
// Fifty seconds of play: well inside the level's countdown.
constexpr int kTimedFrames = 3000;

void BM_MissionFrame(benchmark::State& state) {
    Engine engine(rr::scenes::game_build_list());
    engine.set_real_clock(std::make_unique<ManualRealClock>());
    if (state.range(0) != 0) {
        namespace params = rr::remote_parameters;
        cloud_services(engine).remote_config->set_defaults(
            {{params::kPlayInterstitial, false}, {params::kInterstitialCountdown, 60.0}}, [] {});
    }
    const char* why = nullptr;
    if (!start_drive(engine, why)) {
        state.SkipWithError(why);
        return;
    }
    rr::MyGameManager& setup = *rr::MyGameManager::ins;
    auto* timer = engine.find_object_of_type<rr::TIMER>();
    const int left = timer ? timer->PT : 0;

    const std::uint64_t sortings = engine.broad_phase().sortings();
    rr::bench::time_frames(state, [&] { engine.step(kDt); });

    // The run measured what it says: the countdown went on and the car kept driving.
    const auto* drive = setup.carObjects[0]->get_component<CarController>();
    const int ticked = timer ? left - timer->PT : 0;
    if (!rr::TIMER::ispause || ticked < kTimedFrames / kFps - 1)
        state.SkipWithError("the countdown did not run");
    else if (!drive || drive->speed() < 0.9f * drive->max_speed ||
             !setup.carObjects[1]->active_self())
        state.SkipWithError("the car was not driving");
    state.counters["countdown_ticks"] = ticked;
    std::size_t objects = 0, shown = 0;
    engine.active_scene()->for_each_object([&](GameObject& o) {
        ++objects;
        shown += o.active_in_hierarchy() ? 1 : 0;
    });
    state.counters["objects"] = static_cast<double>(objects);
    const BroadPhase& physics = engine.broad_phase();
    state.counters["standing_colliders"] = static_cast<double>(physics.standing_count());
    state.counters["moving_colliders"] = static_cast<double>(physics.moving_count());
    state.counters["collider_sortings"] = static_cast<double>(physics.sortings() - sortings);
    state.counters["shown_objects"] = static_cast<double>(shown);
}
BENCHMARK(BM_MissionFrame)
    ->ArgName("remote_defaults")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTimedFrames)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
