/*
 * Formats errors, ad information and placements as short texts, for instance "Coins, reward: 50
 * gold" for a placement named Coins.
 */
#include "services/ads/ad_types.hpp"

#include <fmt/format.h>

namespace rr::platform::ads {

std::string AdError::text() const {
    return fmt::format("{} (code {})", message, code);
}

std::string AdInfo::text() const {
    return fmt::format("network: {}, unit: {}, creative: {}", network, unit, creative);
}

std::string AdPlacement::text() const {
    return fmt::format("{}, reward: {} {}", name, reward_amount, reward_name);
}

}  // namespace rr::platform::ads
