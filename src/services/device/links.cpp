/*
 * Works on links purely as text, without checking that they are valid.
 */
#include "services/device/links.hpp"

#include <algorithm>

namespace rr::platform {

namespace {

// Gives -1 for anything but a hex digit, which percent_decode uses as its test.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percent_decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 &&
            hex_value(s[i + 2]) >= 0) {
            // For "%2F" this is 2 * 16 + 15 = 47, the byte for '/'. Decoded bytes are not scanned
            // again, so "%2541" becomes "%41".
            out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string without_password(std::string_view link) {
    const auto scheme_end = link.find("://");
    if (scheme_end == std::string_view::npos) return std::string(link);
    const std::size_t start = scheme_end + 3;
    // With no delimiter the search gives npos, which min turns into the end of the link.
    const std::size_t authority_end = std::min(link.find_first_of("/?#", start), link.size());
    const std::string_view authority = link.substr(start, authority_end - start);
    const auto at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(link);
    const auto colon = authority.find(':');
    if (colon == std::string_view::npos || colon > at) return std::string(link);
    return std::string(link.substr(0, start + colon + 1)) + "***" +
           std::string(link.substr(start + at));
}

}  // namespace rr::platform
