#pragma once
// Base64 with the standard alphabet and "=" padding. Decoding is strict: only the
// canonical encoding of some byte string is accepted (no white space, no missing or extra
// padding, no stray bits in the last character).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rr::cipher {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// Empty when `text` is not canonical Base64.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace rr::cipher
