/*
 * Keeps a list of handlers for each mediation event and calls them when a derived SDK fires it.
 * The event's numeric value indexes both the handler lists and the name table, so the enum's order
 * binds them. Values out of range are ignored or named "unknown".
 */
#include "services/ads/mediation_sdk.hpp"

namespace rr::platform::ads {

const char* mediation_event_name(MediationEvent e) {
    // Must follow the enum's order: InterstitialClosed has the value 6 and so reads names[6].
    static constexpr std::array<const char*, kMediationEventCount> names = {
        "InterstitialReady",       "InterstitialLoadFailed",   "InterstitialShowSucceeded",
        "InterstitialShowFailed",  "InterstitialClicked",      "InterstitialOpened",
        "InterstitialClosed",      "RewardedVideoOpened",      "RewardedVideoClosed",
        "RewardedVideoAvailable",  "RewardedVideoUnavailable", "RewardedVideoRewarded",
        "RewardedVideoShowFailed", "InitializationCompleted",
    };
    auto i = static_cast<std::size_t>(e);
    return i < names.size() ? names[i] : "unknown";
}

void MediationSdk::add_handler(MediationEvent event, Handler handler) {
    auto i = static_cast<std::size_t>(event);
    // An empty handler is dropped here because calling it in fire() would throw.
    if (!handler || i >= handlers_.size()) return;
    handlers_[i].push_back(std::move(handler));
    attach_order_.push_back(event);
}

std::size_t MediationSdk::handler_count(MediationEvent event) const {
    auto i = static_cast<std::size_t>(event);
    return i < handlers_.size() ? handlers_[i].size() : 0;
}

void MediationSdk::fire(MediationEvent event, const AdEventArgs& args) {
    auto i = static_cast<std::size_t>(event);
    if (i >= handlers_.size()) return;
    auto& list = handlers_[i];
    // Handlers are only ever appended, so the first n stay in place while the loop runs.
    const std::size_t n = list.size();
    for (std::size_t k = 0; k < n; ++k) {
        Handler h = list[k];  // a copy: the handler may attach more and move the list
        h(args);
    }
}

}  // namespace rr::platform::ads
