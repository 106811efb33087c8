#pragma once
// JSON from afar with its nesting bounded. Turning a value back into text (and copying or
// comparing it) recurses once per level, so a few hundred kilobytes of brackets would
// overflow the stack; no document of ours nests anywhere near the bound.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace rr::platform {

inline constexpr int kMaxJsonDepth = 64;

// The value of `text`, or nothing with the reason in `error`: "not valid JSON (error at
// byte N)", "not valid JSON (a number out of range)" or "nested deeper than 64 levels".
std::optional<nlohmann::json> parse_bounded_json(std::string_view text, std::string& error);

// The compact text of `value` (text that is no UTF-8 with replacement characters), or
// nothing with the reason in `error` when it nests deeper than kMaxJsonDepth.
std::optional<std::string> bounded_json_text(const nlohmann::json& value, std::string& error);

}  // namespace rr::platform
