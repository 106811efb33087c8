#pragma once
// Pictures to PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace rr::render {

// Writes RGBA rows (top first) as a PNG; false, with the reason in `error`, when the file
// cannot be written.
bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace rr::render
