/*
 * Adds up time across swaps of the engine's real clock, each swap bracketed by the two change
 * calls.
 */
#include "app/host_clock.hpp"

#include "engine/engine.hpp"

#include <cmath>

namespace rr::app {

HostUtcClock::HostUtcClock(const platform::Engine& engine, std::int64_t start_unix_seconds)
    : engine_(engine), start_(start_unix_seconds), origin_(engine.real_clock().now()) {}

void HostUtcClock::before_clock_change() {
    // origin_ is stale until after_clock_change runs: a reading before then on the same clock
    // counts this span twice.
    carried_ += engine_.real_clock().now() - origin_;
}

void HostUtcClock::after_clock_change() {
    origin_ = engine_.real_clock().now();
}

std::int64_t HostUtcClock::unix_seconds() const {
    const double elapsed = carried_ + engine_.real_clock().now() - origin_;
    return start_ + static_cast<std::int64_t>(std::floor(elapsed)) + offset_;
}

}  // namespace rr::app
