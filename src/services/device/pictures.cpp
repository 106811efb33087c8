#include "services/device/pictures.hpp"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace rr::platform {

namespace {
void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

bool PictureBudget::take(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
}

void PictureBudget::give_back(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    left_ = std::min(total_, left_ + bytes);
}

bool read_picture_size(std::span<const std::uint8_t> bytes, int& width, int& height,
                       std::string* error) {
    if (bytes.empty()) {
        set_error(error, "cannot decode the picture: no data");
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        set_error(error, "cannot decode the picture: too many bytes");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        set_error(error, std::string("cannot decode the picture: ") + stbi_failure_reason());
        return false;
    }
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
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!pixels) {
        if (budget) budget->give_back(pixel_bytes);
        set_error(error, std::string("cannot decode the picture: ") + stbi_failure_reason());
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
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
    const bool finite = std::isfinite(rect.x) && std::isfinite(rect.y) &&
                        std::isfinite(rect.width) && std::isfinite(rect.height);
    if (!finite || rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x + rect.width > static_cast<float>(texture->width) ||
        rect.y + rect.height > static_cast<float>(texture->height)) {
        set_error(error, "sprite: the rectangle lies outside the " +
                             std::to_string(texture->width) + " x " +
                             std::to_string(texture->height) + " texture");
        return nullptr;
    }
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
