#pragma once
// Pictures made in memory for the tests, as the bytes of their files.

#include <cstdint>
#include <string>

namespace rr::testing {

// A w x h JPEG of one grey.
std::string jpeg_bytes(int w, int h);
// A w x h PNG of the given pixels: four bytes each (red, green, blue, alpha), row by row.
std::string png_bytes(int w, int h, const std::uint8_t* rgba);

}  // namespace rr::testing
