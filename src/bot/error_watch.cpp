#include "bot/error_watch.hpp"

namespace rr::bot {

bool ErrorWatch::by_design(std::string_view text) {
    // The banner and interstitial requests' notes, and the banner placement's.
    static constexpr std::string_view kNotes[] = {
        "Requesting Banner Again", "showBannerAd()",           "Ad not ready, loading again",
        "Show Banner Ad",          "OnMessageReceived Failed",
    };
    // The push-message service's every line, and the remote values' fetch that failed
    // outside the game.
    static constexpr std::string_view kNotePrefixes[] = {
        "ServicesInitial: ",
        "Received a new message ",
        "Fetch throttled until ",
        "Fetch failed for unknown reason",
    };
    for (std::string_view note : kNotes)
        if (text == note) return true;
    // The reward wheel's spin counts.
    if (constexpr std::string_view kCount = "Count "; text.starts_with(kCount)) {
        const std::string_view n = text.substr(kCount.size());
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string_view::npos) return true;
    }
    for (std::string_view prefix : kNotePrefixes)
        if (text.starts_with(prefix)) return true;
    return false;
}

}  // namespace rr::bot
