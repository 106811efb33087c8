// The settings store's costs: a write (one SQLite transaction, synchronous=NORMAL), the
// same write with synchronous=FULL for comparison, and a read from memory.
//
//   bench_settings_store [benchmark flags]
//
// The store lives in ./bench-settings-store (the folder it runs in, normally the build
// folder on a real disk; on tmpfs an fsync costs nothing and FULL looks as cheap as
// NORMAL), or in $RR_BENCH_DIR. Targets: write median <= 30 us and <= 1/10 of the FULL
// write; read <= 100 ns.

#include "services/device/sqlite_settings_backend.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace rr::platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path bench_root() {
    const char* env = std::getenv("RR_BENCH_DIR");
    return env ? fs::path(env) : fs::current_path() / "bench-settings-store";
}

const char* const kRuns[] = {"normal", "full", "read"};

fs::path bench_dir(const char* name) {
    fs::path dir = bench_root() / name;
    fs::remove_all(dir);
    return dir;
}

// The game's keys, so the map holds what it holds in play.
const char* const kKeys[] = {"Coins",      "Gems",      "Diamonds", "Mode",       "Clevels",
                             "Bike",       "ConsentAd", "GameId",   "Sound",      "Music",
                             "Unlock1",    "Unlock2",   "Unlock3",  "Mode1Level", "Mode2Level",
                             "Mode3Level", "Robot0",    "Robot1",   "Robot2",     "Robot3"};

void fill(SettingsStore& s) {
    for (const char* k : kKeys) s.set_int(k, 1);
    for (int i = 0; i < 80; ++i) s.set_int("LevelStars" + std::to_string(i), i % 4);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}
double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

struct Figures {
    double write_normal_us = 0;
    double write_full_us = 0;
    double read_ns = 0;
} figures;

// Each write timed on its own: the median shows the common case, unmoved by the rare
// slow write.
void run_writes(benchmark::State& state, bool full, double& out_median_us) {
    Log log;
    ManualUtcClock utc;
    SqliteSettingsOptions options;
    options.sync_every_write = full;
    auto store = open_settings_store(bench_dir(full ? "full" : "normal"), log, utc, options);
    fill(*store);
    store->save();
    std::vector<double> us;
    us.reserve(100000);
    std::int32_t v = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        store->set_int("Coins", ++v);
        auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    out_median_us = median(us);
    state.counters["median_us"] = out_median_us;
    state.counters["p99_us"] = percentile(us, 0.99);
}

void BM_SetInt(benchmark::State& state) {
    run_writes(state, false, figures.write_normal_us);
}
void BM_SetIntSyncFull(benchmark::State& state) {
    run_writes(state, true, figures.write_full_us);
}

void BM_GetInt(benchmark::State& state) {
    Log log;
    ManualUtcClock utc;
    auto store = open_settings_store(bench_dir("read"), log, utc);
    fill(*store);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->get_int(kKeys[i], 0));
        i = (i + 1) % std::size(kKeys);
    }
    // Per-read median from batches: one clock reading per read would cost as much as it.
    constexpr int kBatch = 4096;
    std::vector<double> ns;
    for (int b = 0; b < 200; ++b) {
        auto t0 = Clock::now();
        for (int k = 0; k < kBatch; ++k)
            benchmark::DoNotOptimize(store->get_int(kKeys[k % std::size(kKeys)], 0));
        auto t1 = Clock::now();
        ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
    }
    figures.read_ns = median(ns);
    state.counters["median_ns"] = figures.read_ns;
}

BENCHMARK(BM_SetInt)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetIntSyncFull)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInt)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Figures& f = figures;
    if (f.write_normal_us > 0 && f.write_full_us > 0 && f.read_ns > 0) {
        const double ratio = f.write_normal_us / f.write_full_us;
        std::printf("\nset_int median     %8.2f us  (target <= 30 us)          %s\n",
                    f.write_normal_us, f.write_normal_us <= 30 ? "met" : "MISSED");
        std::printf("set_int FULL median %7.2f us  NORMAL/FULL = %.3f (target <= 0.1) %s\n",
                    f.write_full_us, ratio, ratio <= 0.1 ? "met" : "MISSED");
        std::printf("get_int median     %8.2f ns  (target <= 100 ns)         %s\n", f.read_ns,
                    f.read_ns <= 100 ? "met" : "MISSED");
    }
    std::error_code ec;
    for (const char* run : kRuns) fs::remove_all(bench_root() / run, ec);
    fs::remove(bench_root(), ec);  // only if it is empty now
    return 0;
}
