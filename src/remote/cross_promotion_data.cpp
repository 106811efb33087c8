/*
 * Turns the campaigns text into records, forgiving damage inside the list but not around it. Text
 * that does not parse, or that holds no campaigns array, gives an error and no data. A faulty
 * entry or member costs just itself and adds a sentence to the problems, so an empty array is a
 * success with zero campaigns.
 */
#include "remote/cross_promotion_data.hpp"

#include "services/cloud/bounded_json.hpp"

namespace rr {

using nlohmann::json;

namespace {

struct Member {
    const char* name;
    std::string NCPData::*field;
};

// A new text field in NCPData needs a row here as well: parse_campaigns fills the fields from this
// table alone.
constexpr Member kMembers[] = {
    {"campaign_name", &NCPData::campaign_name},
    {"store_url", &NCPData::store_url},
    {"promoImage_url", &NCPData::promoImage_url},
    {"buttonText", &NCPData::buttonText},
};

}  // namespace

CampaignsParse parse_campaigns(std::string_view text) {
    CampaignsParse out;
    std::optional<json> parsed = platform::parse_bounded_json(text, out.error);
    if (!parsed) return out;
    const json& doc = *parsed;
    auto list = doc.is_object() ? doc.find("xpromo_campaigns") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        out.error = "no \"xpromo_campaigns\" array";
        return out;
    }
    NCrossPomotoinData data;
    std::size_t index = 0;
    for (const json& entry : *list) {
        // Positions count left-out entries too: for [5, {...}] the problem names campaign 0.
        const std::size_t i = index++;
        // Counts campaigns kept, not entries seen, so an entry that is no object uses up none of
        // the 64 places.
        if (data.xpromo_campaigns.size() == kMaxCampaigns) {
            out.problems.push_back("only the first " + std::to_string(kMaxCampaigns) + " of " +
                                   std::to_string(list->size()) + " campaigns are loaded");
            break;
        }
        if (!entry.is_object()) {
            out.problems.push_back("campaign " + std::to_string(i) + " is not an object; left out");
            continue;
        }
        NCPData campaign;
        for (const Member& m : kMembers) {
            auto it = entry.find(m.name);
            if (it == entry.end()) continue;
            if (it->is_string())
                campaign.*m.field = it->get<std::string>();
            else
                out.problems.push_back("campaign " + std::to_string(i) + ": \"" + m.name +
                                       "\" is not a text; left empty");
        }
        data.xpromo_campaigns.push_back(std::move(campaign));
    }
    out.data = std::move(data);
    return out;
}

}  // namespace rr
