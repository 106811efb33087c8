#include "bot/error_watch.hpp"

namespace rr::bot {

bool ErrorWatch::by_design(std::string_view text) {
    // The banner and interstitial requests' notes, and the banner placement's.
    static constexpr std::string_view kNotes[] = {
        "Requesting Banner Again",
        "showBannerAd()",
        "Ad not ready, loading again",
        "Show Banner Ad",
    };
    for (std::string_view note : kNotes)
        if (text == note) return true;
    return false;
}

}  // namespace rr::bot
