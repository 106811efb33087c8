/*
 * Turns the text of a parameter document into a flat map of names to texts. A fault in the
 * document's outer shape refuses it whole, with the reason in `error`; a fault in a single
 * parameter only leaves that one out and adds a line to `problems`.
 */
#include "services/cloud/parameter_document.hpp"

#include "services/cloud/bounded_json.hpp"

namespace rr::platform {

using nlohmann::json;

std::optional<ParameterDocument> read_parameter_document(std::string_view text,
                                                         std::string& error) {
    std::optional<json> parsed = parse_bounded_json(text, error);
    // parse_bounded_json() has already filled in `error`.
    if (!parsed) return std::nullopt;
    const json& doc = *parsed;
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto params = doc.find("parameters");
    if (params == doc.end() || !params->is_object()) {
        error = "no \"parameters\" object";
        return std::nullopt;
    }
    ParameterDocument out;
    // The kind of a value is lost here: true and "true" both become the text true, and {"a": 1}
    // becomes {"a":1}.
    for (auto& [name, value] : params->items()) {
        if (value.is_string()) {
            out.values[name] = value.get<std::string>();
        } else if (value.is_null()) {
            out.problems.push_back("\"" + name + "\" has no value (null); left out");
        } else if (std::string why; auto value_text = bounded_json_text(value, why)) {
            // Booleans, numbers, objects and arrays as their compact JSON text; text that
            // is no UTF-8 is written with replacement characters rather than refused.
            out.values[name] = std::move(*value_text);
        } else {
            out.problems.push_back("\"" + name + "\" is " + why + "; left out");
        }
    }
    return out;
}

}  // namespace rr::platform
