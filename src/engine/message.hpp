#pragma once
// The argument of a by-name message: nothing, an integer, a float or a string.

#include <cstdint>
#include <string>
#include <variant>

namespace rr::platform {

using MessageArg = std::variant<std::monostate, std::int32_t, float, std::string>;

}  // namespace rr::platform
