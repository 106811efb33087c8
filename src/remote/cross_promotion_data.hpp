#pragma once
// The cross-promotion campaigns as the remote value holds them:
//   {"xpromo_campaigns": [{"campaign_name": "...", "store_url": "...",
//                          "promoImage_url": "...", "buttonText": "..."}, ...]}
// Member names are case-sensitive; other members are ignored; a missing member leaves its
// field empty.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct NCPData {
    std::string campaign_name;
    std::string store_url;
    std::string promoImage_url;
    std::string buttonText;
};

struct NCrossPomotoinData {
    std::vector<NCPData> xpromo_campaigns;
};

// More campaigns than this in one text are left out: each one starts a download.
inline constexpr std::size_t kMaxCampaigns = 64;

struct CampaignsParse {
    std::optional<NCrossPomotoinData> data;  // none when the text is no campaigns record
    std::string error;                       // why, when there is none
    // What was left out or left empty (a member of the wrong kind, an entry that is no
    // object, campaigns past the limit), one sentence each.
    std::vector<std::string> problems;
};

CampaignsParse parse_campaigns(std::string_view text);

}  // namespace rr
