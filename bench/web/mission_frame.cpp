// The mission's game-logic frame in WebAssembly, timed as bench/mission_frame.cpp times
// it natively (the same drive, 3000 frames a run, nine runs on fresh engines, the median
// over the runs of each run's median frame), so the two stand side by side. Built by the
// web build (cmake/web.cmake) and run under node: `make web-bench`.

#include "../mission_drive.hpp"
#include "engine/engine.hpp"
#include "kit/car_controller.hpp"
#include "mission/my_game_manager.hpp"
#include "scenes/build_list.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main() {
    using namespace rr::platform;
    using clock = std::chrono::steady_clock;
    constexpr int kRuns = 9;
    constexpr int kFrames = 3000;
    std::vector<double> run_medians;
    for (int run = 0; run < kRuns; ++run) {
        Engine engine(rr::scenes::game_build_list());
        engine.set_real_clock(std::make_unique<ManualRealClock>());
        const char* why = nullptr;
        if (!rr::bench::start_drive(engine, why)) {
            std::fprintf(stderr, "mission frame: %s\n", why);
            return 1;
        }
        std::vector<double> frames(kFrames);
        for (double& f : frames) {
            const auto t0 = clock::now();
            engine.step(rr::bench::kDt);
            f = std::chrono::duration<double, std::micro>(clock::now() - t0).count();
        }
        // The run timed what it says: the car kept driving.
        const auto* drive = rr::MyGameManager::ins->carObjects[0]->get_component<CarController>();
        if (!drive || drive->speed() < 0.9f * drive->max_speed) {
            std::fprintf(stderr, "mission frame: the car was not driving\n");
            return 1;
        }
        run_medians.push_back(median(frames));
    }
    std::printf(
        "mission game-logic frame (WebAssembly): median %.1f us over %d runs of %d frames\n",
        median(run_medians), kRuns, kFrames);
    return 0;
}
