// The cost of one frame of the real mission: "GamePlay" from the game's build list on the
// first rescue level, the opening dialogue closed so the countdown runs, and the robot at
// the wheel of the car, which drives round in circles at full throttle through the town
// traffic. Every frame is timed on its own; nine runs, each on a fresh engine, and the
// aggregates give the median over the runs of each run's median frame.

#include "frame_probe.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/timer.hpp"
#include "mission/trigger_manager.hpp"
#include "platform/engine.hpp"
#include "platform/kit/car_controller.hpp"
#include "platform/ui.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace rr::platform;

constexpr double kFps = 60.0;
constexpr double kDt = 1.0 / kFps;
// Fifty seconds of play: well inside the level's countdown.
constexpr int kTimedFrames = 3000;

void run(Engine& e, double seconds) {
    e.run_for(seconds, kFps);
}

// Plays the mission up to the drive; false (with `why`) when a step did not happen.
bool start_drive(Engine& e, const char*& why) {
    e.prefs().set_int("Mode", 1);
    e.prefs().set_int("Clevels", 0);
    if (!e.load_scene("GamePlay")) return why = "no GamePlay scene", false;
    e.step(kDt);
    rr::MyGameManager* setup = rr::MyGameManager::ins.get();
    if (!setup) return why = "no mission set-up", false;
    for (int n = 0; n < 20 * kFps && !setup->objectivePanel->active_self(); ++n) e.step(kDt);
    GameObject* close = e.find("offPanal");
    Button* tap = close ? close->get_component<Button>() : nullptr;
    if (!tap || !tap->click()) return why = "the opening dialogue never came up", false;

    GameObject& robot = *setup->robot[0];
    GameObject* car = e.find("CAR");
    if (!car) return why = "no car", false;
    robot.transform().set_position(car->transform().position());
    run(e, rr::TriggerManager::kFadeEnd + 0.2);
    if (!setup->carObjects[1]->active_self()) return why = "the robot never took the wheel", false;
    e.input().set_axis("Vertical", 1.0f);
    e.input().set_axis("Horizontal", 0.5f);
    run(e, 5.0);  // up to speed, and every list at its working size
    return true;
}

void BM_MissionFrame(benchmark::State& state) {
    Engine engine(rr::scenes::game_build_list());
    engine.set_real_clock(std::make_unique<ManualRealClock>());
    const char* why = nullptr;
    if (!start_drive(engine, why)) {
        state.SkipWithError(why);
        return;
    }
    rr::MyGameManager& setup = *rr::MyGameManager::ins;
    auto* timer = engine.find_object_of_type<rr::TIMER>();
    const int left = timer ? timer->PT : 0;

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
    state.counters["shown_objects"] = static_cast<double>(shown);
}
BENCHMARK(BM_MissionFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
