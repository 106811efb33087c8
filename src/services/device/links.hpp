#pragma once
// Links as text: percent-decoding, and the form a link takes in the log.

#include <string>
#include <string_view>

namespace rr::platform {

// `s` with each %XX (two hex digits) turned into its byte; any other % is kept.
std::string percent_decode(std::string_view s);

// `link` with the password of a user:password@ part replaced by "***", for the log.
std::string without_password(std::string_view link);

}  // namespace rr::platform
