#include "app/host_clock.hpp"

#include "engine/engine.hpp"

#include <cmath>

namespace rr::app {

std::int64_t HostUtcClock::unix_seconds() const {
    const double elapsed = carried_ + engine_.real_clock().now() - origin_;
    return start_ + static_cast<std::int64_t>(std::floor(elapsed)) + offset_;
}

}  // namespace rr::app
