/*
 * Turns a JSON catalogue into a list of creatives and decodes their pictures on demand.
 * load_house_creatives takes the entries in catalogue order through a chain of checks: text
 * fields, kind, link, picture name, file bytes, picture header. The first failed check logs the
 * entry and moves on, so a bad entry costs only itself. The bytes of an accepted picture move into
 * a CreativePicture, which HouseCreative::pixels asks for the texture when the ad is shown.
 */
#include "services/ads/house_creatives.hpp"

#include "services/device/pictures.hpp"
#include "services/device/regular_file.hpp"

#include <nlohmann/json.hpp>

#include <array>

namespace rr::platform::ads {

namespace {

// house_ad_kind_from_name searches only this list, so a new kind has to be added here as well as
// to the switch in house_ad_kind_name.
constexpr std::array<HouseAdKind, 4> kKinds = {HouseAdKind::Interstitial,
                                               HouseAdKind::RewardedVideo, HouseAdKind::AppOpen,
                                               HouseAdKind::Banner};

// A link of the build settings, by the name the catalogue gives it.
std::optional<std::string> link_named(const BuildSettings& build, std::string_view name) {
    // A known name whose setting is empty still gives a present value, so the caller can tell it
    // from an unknown name, which gives nothing.
    if (name == "rate_us_url") return build.rate_us_url;
    if (name == "more_games_url") return build.more_games_url;
    return std::nullopt;
}

bool plain_file_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // "a.jpg" passes, while "../a.jpg" and "art\a.jpg" do not. A zero character is refused because
    // a path handed on as a C string would end there.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Far more than the catalogue and any creative's picture need.
constexpr std::size_t kMaxCatalogueBytes = std::size_t{1} << 20;
// Sixteen times 1 << 20, or 16,777,216 bytes; read_file passes it on as the limit for one picture.
constexpr std::size_t kMaxPictureFileBytes = std::size_t{16} << 20;

// The file's bytes, or nothing with the reason in `why`; a FIFO or a device is refused
// without waiting on it.
std::optional<std::string> read_file(const std::filesystem::path& p, std::size_t max_bytes,
                                     std::string& why) {
    std::string bytes;
    if (!read_regular_file(p.string(), max_bytes, bytes, why)) return std::nullopt;
    return bytes;
}

}  // namespace

// Although const, this writes the mutable members and takes no lock, so calls on one picture must
// not overlap. Copies of a HouseCreative share the CreativePicture and so share one decode.
std::shared_ptr<Texture> CreativePicture::pixels(std::string* error) const {
    if (!tried_) {
        // The guard is this flag and not decoded_, because decoded_ is also null after a failed
        // decode; testing it would decode again from a file_ that is already empty.
        tried_ = true;
        decoded_ = decode_picture(
            {reinterpret_cast<const std::uint8_t*>(file_.data()), file_.size()}, name_,
            &failure_);
        // Swapping with a temporary gives the buffer back; clear() could keep its capacity
        // allocated.
        std::string().swap(file_);
    }
    if (!decoded_ && error) *error = failure_;
    return decoded_;
}

std::shared_ptr<Texture> HouseCreative::pixels(std::string* error) const {
    // With neither source set the result is null and `error` is left as it was.
    if (picture) return picture;
    if (picture_file) return picture_file->pixels(error);
    return nullptr;
}

const char* house_ad_kind_name(HouseAdKind kind) {
    switch (kind) {
        case HouseAdKind::Interstitial:
            return "interstitial";
        case HouseAdKind::RewardedVideo:
            return "rewarded";
        case HouseAdKind::AppOpen:
            return "app-open";
        case HouseAdKind::Banner:
            return "banner";
    }
    return "unknown";
}

std::optional<HouseAdKind> house_ad_kind_from_name(std::string_view name) {
    // Comparing with house_ad_kind_name keeps the two directions in step. The match is exact:
    // "app-open" is found, "App-Open" is not.
    for (HouseAdKind k : kKinds)
        if (name == house_ad_kind_name(k)) return k;
    return std::nullopt;
}

std::vector<HouseCreative> load_house_creatives(const std::filesystem::path& folder,
                                                const BuildSettings& build, Log& log) {
    std::vector<HouseCreative> out;
    const std::filesystem::path file = folder / kHouseAdsCatalogue;
    std::string why;
    auto text = read_file(file, kMaxCatalogueBytes, why);
    if (!text) {
        log.errorf("HouseAds: no catalogue at \"{}\" ({}); the house network has no ads to serve",
                   file.string(), why);
        return out;
    }
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // test catches.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("creatives") ||
        !doc["creatives"].is_array()) {
        log.errorf(
            "HouseAds: \"{}\" is not a catalogue (an object with a \"creatives\" list); "
            "the house network has no ads to serve",
            file.string());
        return out;
    }
    std::size_t index = 0;
    for (const auto& entry : doc["creatives"]) {
        // The count goes up before any check, so it includes entries left out and starts at 0: the
        // third entry is always "creative 2".
        const std::string where =
            fmt::format("HouseAds: creative {} of \"{}\"", index++, file.string());
        auto field = [&](const char* name) -> std::optional<std::string> {
            // A missing field and one of another type, such as a number, look the same to the
            // caller. The contains test must come first, as indexing a const object needs the key
            // to exist.
            if (!entry.is_object() || !entry.contains(name) || !entry[name].is_string())
                return std::nullopt;
            return entry[name].get<std::string>();
        };
        auto id = field("id"), kind = field("kind"), picture = field("picture"),
             caption = field("caption"), link = field("link");
        if (!id || !kind || !picture || !caption || !link) {
            log.errorf("{} needs the texts id, kind, picture, caption and link; left out", where);
            continue;
        }
        auto k = house_ad_kind_from_name(*kind);
        if (!k) {
            log.errorf("{} (\"{}\"): unknown kind \"{}\"; left out", where, *id, *kind);
            continue;
        }
        auto url = link_named(build, *link);
        if (!url) {
            log.errorf(
                "{} (\"{}\"): the link must be rate_us_url or more_games_url, not \"{}\"; "
                "left out",
                where, *id, *link);
            continue;
        }
        // Only a warning: the creative is kept with an empty link.
        if (url->empty())
            log.errorf("{} (\"{}\"): the build settings have no {}; a tap on it opens nothing",
                       where, *id, *link);
        // Checked before the path is joined, since joining an absolute path would replace `folder`
        // altogether.
        if (!plain_file_name(*picture)) {
            log.errorf(
                "{} (\"{}\"): the picture must be a file name beside the catalogue, not "
                "\"{}\"; left out",
                where, *id, *picture);
            continue;
        }
        auto bytes = read_file(folder / *picture, kMaxPictureFileBytes, why);
        if (!bytes) {
            log.errorf("{} (\"{}\"): the picture \"{}\" cannot be read ({}); left out", where, *id,
                       *picture, why);
            continue;
        }
        int width = 0, height = 0;
        // Only the size is read here, so a file with a good header and a broken body is still
        // listed and fails later, in pixels().
        if (!read_picture_size(
                {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, width,
                height, &why)) {
            log.errorf("{} (\"{}\"): the picture \"{}\" is no picture ({}); left out", where, *id,
                       *picture, why);
            continue;
        }
        // The null is the in-memory picture, which sends HouseCreative::pixels to the file. Ids
        // are not compared, so two entries with the same id both stay.
        out.push_back({*id, *k, *caption, *url, nullptr,
                       std::make_shared<CreativePicture>(*picture, std::move(*bytes), width,
                                                         height)});
    }
    return out;
}

}  // namespace rr::platform::ads
