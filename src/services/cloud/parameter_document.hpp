#pragma once
// The remote-configuration document: one JSON object whose "parameters" member maps each
// parameter's name to its value.
//
//   {"parameters": {"KRT517_play_interstitial": false, "KRT517_current_campaign": "QMX583",
//                   "KRT517_xpromo_campaigns": {"xpromo_campaigns": [ ... ]}}}
//
// A text value is taken as it is; true, false and numbers as their JSON text; an object or
// an array as its compact JSON text (so a JSON-valued parameter can be written inline).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

struct ParameterDocument {
    std::map<std::string, std::string> values;
    // Members left out (a null value), each as a sentence for the log.
    std::vector<std::string> problems;
};

// The document's parameters, or nothing with the reason in `error` when the text is no
// such document (not JSON, not an object, no "parameters" object).
std::optional<ParameterDocument> read_parameter_document(std::string_view text, std::string& error);

}  // namespace rr::platform
