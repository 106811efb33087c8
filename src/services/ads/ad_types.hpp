#pragma once
// What the ad SDKs hand the game: errors, ad information, rewarded placements, paid values,
// banner sizes and positions, and the (empty) ad request.

#include <cstdint>
#include <optional>
#include <string>

namespace rr::platform::ads {

struct AdError {
    int code = 0;
    std::string message;
    // "No fill (code 3)"
    std::string text() const;
};

// Which network and unit served an ad.
struct AdInfo {
    std::string network;
    std::string unit;
    std::string creative;
    std::string text() const;
};

// The rewarded-video placement a reward was earned on.
struct AdPlacement {
    std::string name;
    std::string reward_name;
    int reward_amount = 0;
    std::string text() const;
};

// Money an ad earned, as the banner SDK reports it (value in millionths of the currency).
struct AdValue {
    std::string currency_code;
    std::int64_t value_micros = 0;
};

// The banner's anchored adaptive size: full screen width, the height the SDK picks for the
// orientation.
enum class AdOrientation { Landscape, Portrait };
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = kFullWidth;
    AdOrientation orientation = AdOrientation::Landscape;
    static AdSize anchored_adaptive_full_width(AdOrientation o) { return {kFullWidth, o}; }
};

enum class AdPosition { Top, Bottom };

// Targeting of one request: keywords and extras. The game always sends an empty one.
struct AdRequest {
    std::string keywords;
};

// The optional payload of an ad event; a missing part reads as an empty text.
struct AdEventArgs {
    std::optional<AdError> error;
    std::optional<AdInfo> info;
    std::optional<AdPlacement> placement;

    std::string error_text() const { return error ? error->text() : std::string(); }
    std::string info_text() const { return info ? info->text() : std::string(); }
    std::string placement_text() const { return placement ? placement->text() : std::string(); }
};

}  // namespace rr::platform::ads
