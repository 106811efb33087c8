#include "services/cloud/bounded_json.hpp"

#include <utility>
#include <vector>

namespace rr::platform {

using nlohmann::json;

namespace {

struct TooDeep {};

std::string too_deep_text() {
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

// How deeply `value` nests (a scalar 0, [] 1), counted without recursing; stops counting
// past the bound.
int depth_of(const json& value) {
    int deepest = 0;
    std::vector<std::pair<const json*, int>> todo{{&value, 0}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        if (deepest > kMaxJsonDepth) break;
        for (const json& child : *v) todo.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

std::optional<json> parse_bounded_json(std::string_view text, std::string& error) {
    // The parser itself keeps its levels on the heap; the callback sees each container as
    // it opens, with the number of containers around it.
    const json::parser_callback_t bound = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text, bound);
    } catch (const TooDeep&) {
        error = too_deep_text();
    } catch (const json::parse_error& e) {
        error = "not valid JSON (error at byte " + std::to_string(e.byte) + ")";
    } catch (const json::exception&) {
        error = "not valid JSON (a number out of range)";
    }
    return std::nullopt;
}

std::optional<std::string> bounded_json_text(const json& value, std::string& error) {
    if (depth_of(value) > kMaxJsonDepth) {
        error = too_deep_text();
        return std::nullopt;
    }
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace rr::platform
