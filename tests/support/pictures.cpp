/*
 * Encodes pictures in memory by giving stb_image_write a callback that collects the file's bytes
 * in a string.
 */
#include "support/pictures.hpp"

#include <stb_image_write.h>

#include <cstddef>
#include <vector>

namespace rr::testing {

namespace {

void append(void* ctx, void* data, int size) {
    // The encoder may deliver its output in several pieces, so each is added at the end.
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data),
                                           static_cast<std::size_t>(size));
}

}  // namespace

std::string jpeg_bytes(int w, int h) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3), 128);
    std::string out;
    stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 90);
    return out;
}

std::string png_bytes(int w, int h, const std::uint8_t* rgba) {
    std::string out;
    // The last argument is the row stride: w * 4 means rows without padding.
    stbi_write_png_to_func(append, &out, w, h, 4, rgba, w * 4);
    return out;
}

}  // namespace rr::testing
