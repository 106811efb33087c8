#include "app/host_clock.hpp"

#include "engine/engine.hpp"

#include <cmath>

namespace rr::app {

std::int64_t HostUtcClock::unix_seconds() const {
    return start_ + static_cast<std::int64_t>(std::floor(engine_.real_clock().now())) + offset_;
}

}  // namespace rr::app
