#pragma once
// The house ad network's creatives: our own ads, each a picture, a caption and a store
// link of the build settings, listed in a catalogue shipped beside the pictures.

#include "engine/assets.hpp"
#include "engine/build_settings.hpp"
#include "engine/log.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform::ads {

enum class HouseAdKind { Interstitial, RewardedVideo, AppOpen, Banner };
// "interstitial", "rewarded", "app-open", "banner": the catalogue's and the console's words.
const char* house_ad_kind_name(HouseAdKind kind);
std::optional<HouseAdKind> house_ad_kind_from_name(std::string_view name);

struct HouseCreative {
    std::string id;
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::string caption;
    std::string link;  // a store link of the build settings; empty: the tap opens nothing
    std::shared_ptr<Texture> picture;
};

// The catalogue file inside the house-ads folder.
inline constexpr char kHouseAdsCatalogue[] = "house-ads.json";

// Reads `folder`/house-ads.json and the pictures it names (files beside it). Each entry:
//   {"id": "...", "kind": "interstitial|rewarded|app-open|banner", "picture": "file.jpg",
//    "caption": "...", "link": "rate_us_url|more_games_url"}
// An entry that cannot be used (bad field, a picture that is missing or no picture, a
// picture name with a folder in it) is logged and left out; a missing or malformed
// catalogue gives none.
std::vector<HouseCreative> load_house_creatives(const std::filesystem::path& folder,
                                                const BuildSettings& build, Log& log);

}  // namespace rr::platform::ads
