/*
 * Checks an RGBA buffer against its dimensions, encodes it to PNG in memory, then writes the bytes
 * to a file, replacing what was there.
 */
#include "render/png.hpp"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace rr::render {

namespace {
// The encoder may hand over its output in several chunks, so each is added at the end of the
// vector passed as `context`.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<char>*>(context);
    const char* bytes = static_cast<const char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint8_t>& rgba, std::string& error) {
    // A 2 x 3 picture needs exactly 24 bytes; widening before multiplying keeps large sizes from
    // overflowing int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    // Encoded in memory first, so a failed write names the file's own error.
    std::vector<char> encoded;
    if (!stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4)) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    // Closing flushes the buffered bytes, so a late write error still shows in the check below.
    if (file) file.close();
    if (!file) {
        error = "cannot write \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace rr::render
