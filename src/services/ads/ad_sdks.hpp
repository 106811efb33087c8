#pragma once
// The ad SDKs the running game talks to. A host or a test installs them; an engine that
// has none installed gets the scripted doubles, on which nothing is ever ready.

#include "services/ads/banner_sdk.hpp"
#include "services/ads/mediation_sdk.hpp"

#include <functional>
#include <memory>

namespace rr::platform {
class Engine;
}

namespace rr::platform::ads {

struct AdSdks {
    std::shared_ptr<MediationSdk> mediation;
    std::shared_ptr<BannerSdk> banner;
};

// The engine's SDKs; they live as long as the engine.
AdSdks& ad_sdks(Engine& engine);
// Replaces the engine's SDKs. `poll`, when given, runs once per frame from then on.
void install_ad_sdks(Engine& engine, std::shared_ptr<MediationSdk> mediation,
                     std::shared_ptr<BannerSdk> banner, std::function<void()> poll = {});

// Shorthands for game code, on the running engine.
MediationSdk& mediation_sdk();
BannerSdk& banner_sdk();

}  // namespace rr::platform::ads
