#include "engine/run_statics.hpp"

#include <utility>
#include <vector>

namespace rr::platform {

namespace {

// Filled while the program's statics are initialized; run only after that.
std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

bool on_run_start(std::function<void()> reset) {
    steps().push_back(std::move(reset));
    return true;
}

void reset_run_statics() {
    for (const auto& step : steps()) step();
}

}  // namespace rr::platform
