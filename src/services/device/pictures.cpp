/*
 * Decodes picture bytes into RGBA textures and cuts checked sprites out of them. load_image reads
 * the size from the header first, then reserves the pixels in the optional budget, and only then
 * decodes, so an oversized picture is turned down before its pixels are allocated. JPEGs take the
 * libjpeg-turbo path where it is built in, and the rest go through stb_image. Failures come back
 * as false or null, with the reason written to the error string if the caller gave one.
 */
#include "services/device/pictures.hpp"

#ifdef RR_LIBJPEG
#include <jpeglib.h>
#endif
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace rr::platform {

namespace {
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

#if defined(RR_LIBJPEG) && defined(JCS_EXTENSIONS)  // libjpeg-turbo's, not any libjpeg
#define RR_JPEG_TURBO 1

// JPEGs go through libjpeg-turbo, straight into the texture's own pixels: twice as fast
// as stb_image, and without a second copy of the picture. The splash's picture is on the
// critical path of every start.
bool is_jpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// libjpeg reports errors by a jump; a warning (a cut file, stray bytes) fails the picture
// too, as a half-grey picture is no picture.
struct JpegErrors {
    // Must stay the first member: libjpeg holds a pointer to mgr alone, and jpeg_failed casts it
    // back to the whole JpegErrors.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that its error_exit handler does not return. The message is formatted before
// the jump, while the details of the error are still in place.
[[noreturn]] void jpeg_failed(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void jpeg_message(j_common_ptr c, int level) {
    // Levels of 0 and above are trace messages and are dropped.
    if (level < 0) jpeg_failed(c);  // level -1: a warning about the data
}

// The steps that may jump, each with nothing to destroy between its setjmp and a jump.
bool jpeg_header(jpeg_decompress_struct& c, JpegErrors& e,
                 std::span<const std::uint8_t> bytes) {
    // setjmp returns 0 when first called and 1 when jpeg_failed jumps back, so an error in any
    // step below ends here. The jump is valid only while this function is running, which is why
    // jpeg_pixels sets its own.
    if (setjmp(e.jump)) return false;
    jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    // Set after the header is read, because reading it resets the output settings to their
    // defaults.
    c.out_color_space = JCS_EXT_RGBA;
    // Works out the output size without starting to decode, so decode_jpeg can compare it before
    // allocating.
    jpeg_calc_output_dimensions(&c);
    return true;
}

bool jpeg_pixels(jpeg_decompress_struct& c, JpegErrors& e, std::uint8_t* out) {
    if (setjmp(e.jump)) return false;
    jpeg_start_decompress(&c);
    const std::size_t stride = static_cast<std::size_t>(c.output_width) * 4;
    while (c.output_scanline < c.output_height) {
        // Rows are packed without padding: at 100 pixels wide the stride is 400 bytes, and row 3
        // starts at byte 1200. Reading a row advances output_scanline, which moves the loop on.
        JSAMPROW row = out + static_cast<std::size_t>(c.output_scanline) * stride;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    return true;
}

// Decodes a JPEG of `w` x `h` pixels (from its header) into `rgba`; false with the reason
// in `error`.
bool decode_jpeg(std::span<const std::uint8_t> bytes, int w, int h,
                 std::vector<std::uint8_t>& rgba, std::string* error) {
    jpeg_decompress_struct c{};
    JpegErrors e{};
    // The error handlers must be in place before jpeg_create_decompress, which can itself report
    // an error.
    c.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = jpeg_failed;
    e.mgr.emit_message = jpeg_message;
    jpeg_create_decompress(&c);
    bool ok = jpeg_header(c, e, bytes);
    // The buffer is sized from w and h, but jpeg_pixels writes by libjpeg's own dimensions. Going
    // on with a mismatch would write past the end of the buffer or leave part of it unfilled.
    if (ok && (static_cast<int>(c.output_width) != w || static_cast<int>(c.output_height) != h ||
               c.output_components != 4)) {
        std::snprintf(e.message, sizeof e.message, "the picture is not the size its header says");
        ok = false;
    }
    if (ok) {
        // Allocated here, outside the functions that call setjmp, so that no jump passes over the
        // allocation.
        rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        ok = jpeg_pixels(c, e, rgba.data());
    }
    // Runs after success and failure alike, since a jump lands inside one of the helpers and they
    // return here normally.
    jpeg_destroy_decompress(&c);
    if (!ok) set_error(error, std::string("cannot decode the picture: ") + e.message);
    return ok;
}
#endif
}  // namespace

bool PictureBudget::take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Compared before subtracting, as the unsigned remainder would otherwise wrap to a huge value.
    // A refused request takes nothing.
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
}

void PictureBudget::give_back(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // Capped at the total, so giving back too much cannot enlarge the budget.
    left_ = std::min(total_, left_ + bytes);
}

bool read_picture_size(std::span<const std::uint8_t> bytes, int& width, int& height,
                       std::string* error) {
    if (bytes.empty()) {
        set_error(error, "cannot decode the picture: no data");
        return false;
    }
    // stb_image takes the length as an int. load_image relies on this check when it makes the same
    // cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        set_error(error, "cannot decode the picture: too many bytes");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        set_error(error, std::string("cannot decode the picture: ") + stbi_failure_reason());
        return false;
    }
    // Counted in 64 bits: 50000 x 50000 pixels need 10,000,000,000 bytes, which would overflow 32.
    // A negative side counts as 0 here and is refused by the next test.
    const std::uint64_t pixel_bytes =
        static_cast<std::uint64_t>(w > 0 ? w : 0) * static_cast<std::uint64_t>(h > 0 ? h : 0) * 4;
    if (w <= 0 || h <= 0 || pixel_bytes > kMaxPictureBytes) {
        set_error(error, "cannot decode the picture: " + std::to_string(w) + " x " +
                             std::to_string(h) + " pixels is too large (at most " +
                             std::to_string(kMaxPictureBytes >> 20) + " MB of pixels)");
        return false;
    }
    width = w;
    height = h;
    return true;
}

// A failure leaves the texture as it was and the budget restored. On success the bytes stay taken,
// and giving them back later is up to the caller.
bool load_image(Texture& texture, std::span<const std::uint8_t> bytes, std::string* error,
                PictureBudget* budget) {
    int w = 0, h = 0, channels = 0;
    if (!read_picture_size(bytes, w, h, error)) return false;
    const int len = static_cast<int>(bytes.size());
    const std::uint64_t pixel_bytes =
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4;
    if (budget && !budget->take(pixel_bytes)) {
        set_error(error, "cannot decode the picture: " + std::to_string(w) + " x " +
                             std::to_string(h) + " pixels would pass the " +
                             std::to_string(budget->total() >> 20) +
                             " MB of pixels these pictures share");
        return false;
    }
#ifdef RR_JPEG_TURBO
    if (is_jpeg(bytes)) {
        // Decoded into a local buffer first, so that a picture that fails halfway never reaches
        // the texture.
        std::vector<std::uint8_t> rgba;
        if (!decode_jpeg(bytes, w, h, rgba, error)) {
            if (budget) budget->give_back(pixel_bytes);
            return false;
        }
        texture.rgba = std::move(rgba);
        texture.width = w;
        texture.height = h;
        return true;
    }
#endif
    // The final 4 asks for RGBA whatever the file holds; channels only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!pixels) {
        if (budget) budget->give_back(pixel_bytes);
        set_error(error, std::string("cannot decode the picture: ") + stbi_failure_reason());
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    // The pixels belong to stb_image, so they are copied into the texture before being freed.
    texture.rgba.assign(pixels, pixels + n);
    texture.width = w;
    texture.height = h;
    stbi_image_free(pixels);
    return true;
}

std::shared_ptr<Texture> decode_picture(std::span<const std::uint8_t> bytes, std::string name,
                                        std::string* error, PictureBudget* budget) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    if (!load_image(*t, bytes, error, budget)) return nullptr;
    return t;
}

Rect whole_texture(const Texture& texture) {
    return {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

std::shared_ptr<Sprite> make_sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                    float pixels_per_unit, std::string* error) {
    if (!texture) {
        set_error(error, "sprite: no texture");
        return nullptr;
    }
    // Tested separately because comparisons with NaN are false, so a NaN side would pass the range
    // checks below.
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) &&
                        std::isfinite(rect.width) && std::isfinite(rect.height);
    // The far edges may touch the texture's border: in a 256-wide texture, x = 192 with width 64
    // fits, and width 65 does not.
    if (!finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x + rect.width > static_cast<float>(texture->width) ||
        rect.y + rect.height > static_cast<float>(texture->height)) {
        set_error(error, "sprite: the rectangle lies outside the " +
                             std::to_string(texture->width) + " x " +
                             std::to_string(texture->height) + " texture");
        return nullptr;
    }
    // Written as a negated "above 0" so that NaN is refused along with zero and negative values.
    if (!(pixels_per_unit > 0) || !std::isfinite(pixels_per_unit)) {
        set_error(error, "sprite: pixels per unit must be above 0");
        return nullptr;
    }
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        set_error(error, "sprite: the pivot must be a finite point");
        return nullptr;
    }
    return Sprite::create(std::move(texture), rect, pivot, pixels_per_unit);
}

}  // namespace rr::platform
