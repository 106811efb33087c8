#pragma once
// The two SDKs of the house ad network, as the game sees them, and the errors they report.

#include "services/ads/banner_sdk.hpp"
#include "services/ads/house_creatives.hpp"
#include "services/ads/mediation_sdk.hpp"

#include <memory>

namespace rr::platform::ads {

class HouseAdNetwork;

namespace house_errors {
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNoFill = 3;
inline constexpr int kAlreadyUsed = 4;
inline constexpr int kAnotherAdOnScreen = 5;
inline constexpr int kUnitNotInitialized = 508;
inline constexpr int kNoAdsToShow = 509;
inline AdError no_fill() {
    return {kNoFill, "No fill"};
}
}  // namespace house_errors

std::shared_ptr<MediationSdk> make_house_mediation_sdk(std::weak_ptr<HouseAdNetwork> network);
std::shared_ptr<BannerSdk> make_house_banner_sdk(std::weak_ptr<HouseAdNetwork> network);

}  // namespace rr::platform::ads
