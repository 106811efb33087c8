// The cost of one frame of the reward wheel while its face turns: the turn's smootherstep,
// the twelve sector fixtures on the turning Box2D body, the balance count-up and the turn
// button's state. Nine runs, each on a fresh engine; every frame is timed on its own. The
// one allocation of a run is the change text hiding itself, a second into the turn.

#include "frame_probe.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "scenes/build_list.hpp"
#include "scenes/reward_wheel_scene.hpp"
#include "wheel/fortune_wheel_manager.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rr::platform;

constexpr double kFps = 60.0;
// Three and a third seconds of the four a turn takes.
constexpr int kTimedFrames = 200;

void BM_WheelTurnFrame(benchmark::State& state) {
    Engine engine(rr::scenes::game_build_list());
    engine.set_real_clock(std::make_unique<ManualRealClock>());
    engine.prefs().set_int("Coins", 100000);
    rr::scenes::set_wheel_variant(1);
    engine.load_scene_now(rr::scenes::kRewardWheelBuildIndex);
    engine.step(1.0 / kFps);
    GameObject* go = engine.find("on_go");
    GameObject* turn = engine.find("TurnButton");
    auto* wheel = engine.find_object_of_type<rr::FortuneWheelManager>();
    if (!go || !turn || !wheel) {
        state.SkipWithError("no reward wheel");
        return;
    }
    go->get_component<Button>()->click();
    turn->get_component<Button>()->click();
    for (int i = 0; i < 40; ++i) engine.step(1.0 / kFps);  // past the first count-up
    const float from = wheel->shown_angle();

    rr::bench::time_frames(state, [&] { engine.step(1.0 / kFps); });

    if (!wheel->_isStarted || wheel->shown_angle() > from - 360.0f)
        state.SkipWithError("the wheel was not turning");
}
BENCHMARK(BM_WheelTurnFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
