#include "services/ads/ad_sdks.hpp"

#include "services/ads/scripted_sdks.hpp"
#include "engine/engine.hpp"

#include <unordered_map>

namespace rr::platform::ads {

namespace {

struct Holder {
    AdSdks sdks;
    std::function<void()> poll;
};

// The engine owns its holder through its poller; this only finds it again. An entry of an
// engine that is gone has expired, so a new engine at the same address starts afresh.
std::shared_ptr<Holder> holder_of(Engine& engine) {
    static std::unordered_map<const Engine*, std::weak_ptr<Holder>> holders;
    if (auto it = holders.find(&engine); it != holders.end())
        if (auto h = it->second.lock()) return h;
    std::erase_if(holders, [](const auto& kv) { return kv.second.expired(); });
    auto h = std::make_shared<Holder>();
    h->sdks = {std::make_shared<ScriptedMediationSdk>(), std::make_shared<ScriptedBannerSdk>()};
    engine.add_poller([h] {
        if (h->poll) h->poll();
    });
    holders[&engine] = h;
    return h;
}

}  // namespace

AdSdks& ad_sdks(Engine& engine) {
    return holder_of(engine)->sdks;
}

void install_ad_sdks(Engine& engine, std::shared_ptr<MediationSdk> mediation,
                     std::shared_ptr<BannerSdk> banner, std::function<void()> poll) {
    auto h = holder_of(engine);
    if (!mediation) mediation = std::make_shared<ScriptedMediationSdk>();
    if (!banner) banner = std::make_shared<ScriptedBannerSdk>();
    h->sdks = {std::move(mediation), std::move(banner)};
    h->poll = std::move(poll);
}

MediationSdk& mediation_sdk() {
    return *ad_sdks(engine()).mediation;
}

BannerSdk& banner_sdk() {
    return *ad_sdks(engine()).banner;
}

}  // namespace rr::platform::ads
