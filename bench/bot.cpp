// The bot over all thirty missions: game time played per second of wall time, at the bot's
// own ten frames a second and at the host's default sixty, each mission started straight
// (menu:0) or reached from the splash through the menus (menu:1). Each repetition is a
// fresh run of the game (its own settings store, the house ads) playing every mission in
// order, and the aggregates give the median over the repetitions. Target: 5000x real time.
//
//   bench_bot [benchmark flags]
//
// The content comes from the repository's assets/, or from $RR_ASSETS.

#include "app/host.hpp"
#include "bot/autoplay.hpp"
#include "bot/scratch_dir.hpp"
#include "scenes/build_list.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

using namespace rr;

std::string assets_dir() {
    const char* env = std::getenv("RR_ASSETS");
    return env ? env : (std::filesystem::path(RR_SOURCE_DIR) / "assets").string();
}

void BM_BotThirtyMissions(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const bool from_menu = state.range(1) != 0;
    double game = 0.0, wall = 0.0;
    int won = 0, played = 0;
    for (auto _ : state) {
        bot::ScratchDir data("rr-bench-bot");
        app::HostOptions options;
        options.data_dir = data.path().string();
        options.assets = assets_dir();
        options.fps = fps;
        options.quiet = true;
        std::ostringstream out, err;
        app::Host host(options, scenes::game_build_list(), out, err);
        if (!host.start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        bot::Autoplay player(host);
        double run_wall = 0.0;
        for (const bot::Mission& m : bot::asked_missions(std::nullopt, std::nullopt)) {
            const bot::MissionResult r = from_menu ? player.play_from_menu(m) : player.play(m);
            game += r.game_seconds;
            run_wall += r.wall_seconds;
            won += r.won ? 1 : 0;
            ++played;
        }
        wall += run_wall;
        state.SetIterationTime(run_wall);
    }
    if (won != played) state.SkipWithError("the bot lost a mission");
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["missions_won"] = won / static_cast<double>(state.iterations());
}

BENCHMARK(BM_BotThirtyMissions)
    ->ArgNames({"fps", "menu"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
