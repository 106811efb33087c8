#pragma once
// The advertising objects of the scenes: the two ad managers of the first scene (kept
// across loads), the facade every scene with placements carries, and the panel placement.

namespace rr::platform {

class Scene;

}  // namespace rr::platform

namespace rr::scenes {

// Canvas orders of the managers' covers: under the banner and the ads, over the game.
inline constexpr int kBlackCoverOrder = 29000;
inline constexpr int kLoadingCoverOrder = 31000;

// "TarvelAdsManager" with its "blackScreen" and "AppOpenAdManager" with its
// "LoadingScreen", both hidden, and the ad identifiers of the build.
void place_ad_managers(platform::Scene& scene);
// "PlexmorAds", the scene's ad facade.
void place_ad_facade(platform::Scene& scene);

}  // namespace rr::scenes
