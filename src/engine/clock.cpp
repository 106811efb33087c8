/*
 * Reads the system's clocks: fractional seconds since the clock object was made, which never run
 * backwards, and whole Unix seconds, which follow changes to the system time.
 */
#include "engine/clock.hpp"

namespace rr::platform {

double SteadyRealClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

std::int64_t SystemUtcClock::unix_seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace rr::platform
