#include "services/cloud/parameter_document.hpp"

#include <nlohmann/json.hpp>

namespace rr::platform {

using nlohmann::json;

std::optional<ParameterDocument> read_parameter_document(std::string_view text,
                                                         std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = "not valid JSON (error at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const json::exception&) {
        error = "not valid JSON (a number out of range)";
        return std::nullopt;
    }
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
    for (auto& [name, value] : params->items()) {
        if (value.is_string()) {
            out.values[name] = value.get<std::string>();
        } else if (value.is_null()) {
            out.problems.push_back("\"" + name + "\" has no value (null); left out");
        } else {
            // Booleans, numbers, objects and arrays as their compact JSON text; text that
            // is no UTF-8 is written with replacement characters rather than refused.
            out.values[name] = value.dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }
    return out;
}

}  // namespace rr::platform
