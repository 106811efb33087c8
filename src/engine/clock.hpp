#pragma once
// Injectable clocks: the real-time clock that paces frames, and the UTC wall clock.
// Tests use the manual forms and advance them by hand, so nothing ever sleeps.

#include <chrono>
#include <cstdint>

namespace rr::platform {

// Monotonic seconds since an arbitrary origin.
class RealClock {
  public:
    virtual ~RealClock() = default;
    virtual double now() const = 0;
};

class SteadyRealClock : public RealClock {
  public:
    double now() const override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class ManualRealClock : public RealClock {
  public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

  private:
    double now_ = 0.0;
};

// Wall-clock time in UTC, as seconds since the Unix epoch.
class UtcClock {
  public:
    virtual ~UtcClock() = default;
    virtual std::int64_t unix_seconds() const = 0;
};

class SystemUtcClock : public UtcClock {
  public:
    std::int64_t unix_seconds() const override;
};

class ManualUtcClock : public UtcClock {
  public:
    explicit ManualUtcClock(std::int64_t t = 1'767'225'600) : now_(t) {}  // 2026-01-01
    std::int64_t unix_seconds() const override { return now_; }
    void set(std::int64_t t) { now_ = t; }
    void advance(std::int64_t s) { now_ += s; }

  private:
    std::int64_t now_;
};

}  // namespace rr::platform
