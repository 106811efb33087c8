/*
 * Keeps one Holder per engine, filled with the scripted doubles on first use. Reading and
 * installing both go through holder_of, so whichever comes first also adds the poller, and a later
 * install just swaps what the holder contains.
 */
#include "services/ads/ad_sdks.hpp"

#include "services/ads/scripted_sdks.hpp"
#include "engine/engine.hpp"

#include <memory>

namespace rr::platform::ads {

namespace {

struct Holder {
    AdSdks sdks;
    std::function<void()> poll;
};

Holder& holder_of(Engine& engine) {
    return engine.services().get<Holder>([&engine] {
        auto h = std::make_unique<Holder>();
        h->sdks = {std::make_shared<ScriptedMediationSdk>(), std::make_shared<ScriptedBannerSdk>()};
        // The poller looks up `poll` on each run, so a later install takes effect without adding a
        // second poller.
        engine.add_poller([holder = h.get()] {
            if (holder->poll) holder->poll();
        });
        return h;
    });
}

}  // namespace

AdSdks& ad_sdks(Engine& engine) {
    return holder_of(engine).sdks;
}

void install_ad_sdks(Engine& engine, std::shared_ptr<MediationSdk> mediation,
                     std::shared_ptr<BannerSdk> banner, std::function<void()> poll) {
    Holder& h = holder_of(engine);
    // A null argument falls back to the scripted double, since the shorthands below dereference
    // without a check.
    if (!mediation) mediation = std::make_shared<ScriptedMediationSdk>();
    if (!banner) banner = std::make_shared<ScriptedBannerSdk>();
    h.sdks = {std::move(mediation), std::move(banner)};
    h.poll = std::move(poll);
}

MediationSdk& mediation_sdk() {
    return *ad_sdks(engine()).mediation;
}

BannerSdk& banner_sdk() {
    return *ad_sdks(engine()).banner;
}

}  // namespace rr::platform::ads
