#pragma once
// The host's UTC wall clock: the time the host started, moved on by the engine's real
// clock (the frames' time in lock-step, the steady clock in live play) and by the
// console's `clock +S`. A script therefore sees the same clock differences on every run.

#include "engine/clock.hpp"

#include <cstdint>

namespace rr::platform {

class Engine;

}  // namespace rr::platform

namespace rr::app {

class HostUtcClock : public platform::UtcClock {
  public:
    HostUtcClock(const platform::Engine& engine, std::int64_t start_unix_seconds);

    std::int64_t unix_seconds() const override;
    void move_on(std::int64_t seconds) { offset_ += seconds; }
    // Around a change of the engine's real clock: the time counted so far is kept.
    void before_clock_change();
    void after_clock_change();

  private:
    const platform::Engine& engine_;
    std::int64_t start_;
    std::int64_t offset_ = 0;
    double origin_;        // the real clock's reading when it began to count for this clock
    double carried_ = 0;   // seconds counted on earlier real clocks
};

}  // namespace rr::app
