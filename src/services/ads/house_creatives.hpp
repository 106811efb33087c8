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

// A picture file of the catalogue, kept as its file until an ad first shows it: a start
// pays for no pixels, and the first showing decodes them once for the rest of the run (the
// file's bytes go then). A file that does not decode is tried once and refused every time
// after with the same reason.
class CreativePicture {
  public:
    CreativePicture(std::string name, std::string file, int width, int height)
        : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height) {}
    const std::string& name() const { return name_; }
    // From the file's header.
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels, decoded on the first call; null, with the reason in `error`, when the
    // file's body does not decode.
    std::shared_ptr<Texture> pixels(std::string* error = nullptr) const;
    // Whether the file has been decoded (or tried) yet.
    bool decoded() const { return tried_; }

  private:
    std::string name_;
    mutable std::string file_;
    int width_, height_;
    mutable bool tried_ = false;
    mutable std::shared_ptr<Texture> decoded_;
    mutable std::string failure_;
};

struct HouseCreative {
    std::string id;
    HouseAdKind kind = HouseAdKind::Interstitial;
    std::string caption;
    std::string link;  // a store link of the build settings; empty: the tap opens nothing
    std::shared_ptr<Texture> picture;                     // pixels made in memory, or
    std::shared_ptr<const CreativePicture> picture_file = nullptr;  // a catalogue's file
    // What the ad shows: the pixels made in memory, else the file's; null when there are
    // none or the file does not decode (the reason in `error`).
    std::shared_ptr<Texture> pixels(std::string* error = nullptr) const;
};

// The catalogue file inside the house-ads folder.
inline constexpr char kHouseAdsCatalogue[] = "house-ads.json";

// Reads `folder`/house-ads.json and the pictures it names (files beside it; their headers
// are checked now, their pixels decoded when shown). Each entry:
//   {"id": "...", "kind": "interstitial|rewarded|app-open|banner", "picture": "file.jpg",
//    "caption": "...", "link": "rate_us_url|more_games_url"}
// An entry that cannot be used (bad field, a picture that is missing or no picture, a
// picture name with a folder in it) is logged and left out; a missing or malformed
// catalogue gives none.
std::vector<HouseCreative> load_house_creatives(const std::filesystem::path& folder,
                                                const BuildSettings& build, Log& log);

}  // namespace rr::platform::ads
