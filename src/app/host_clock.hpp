#pragma once
// The host's UTC wall clock: the time the host started, moved on by the game's frames (the
// real time of the host's manual clock) and by the console's `clock +S`. A script therefore
// sees the same clock differences on every run.

#include "engine/clock.hpp"

#include <cstdint>

namespace rr::platform {

class Engine;

}  // namespace rr::platform

namespace rr::app {

class HostUtcClock : public platform::UtcClock {
  public:
    HostUtcClock(const platform::Engine& engine, std::int64_t start_unix_seconds)
        : engine_(engine), start_(start_unix_seconds) {}

    std::int64_t unix_seconds() const override;
    void move_on(std::int64_t seconds) { offset_ += seconds; }

  private:
    const platform::Engine& engine_;
    std::int64_t start_;
    std::int64_t offset_ = 0;
};

}  // namespace rr::app
