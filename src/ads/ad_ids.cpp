/*
 * Looks ad identifiers up in the running engine's build settings on every call, caching nothing.
 */
#include "ads/ad_ids.hpp"

#include "engine/engine.hpp"

namespace rr::adids {

std::string of_build(const char* name) {
    const auto& ids = platform::engine().build_settings().ad_ids;
    auto it = ids.find(name);
    return it != ids.end() ? it->second : std::string();
}

}  // namespace rr::adids
