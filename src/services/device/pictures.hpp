#pragma once
// Pictures from bytes: PNG (stb_image) and JPEG (libjpeg-turbo) decoded into RGBA textures,
// and sprites cut from them.

#include "engine/assets.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace rr::platform {

// The most memory one picture's pixels may take (four bytes a pixel: 4096 x 4096). A
// larger picture is refused from its header, before any pixel is decoded: a few hundred
// kilobytes of PNG can otherwise ask for gigabytes.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

// The pixel memory a set of pictures shares (the campaign pictures of one download, say),
// so that many pictures cannot add up to gigabytes where one is within kMaxPictureBytes.
// Each picture takes its share from its header, before a pixel is decoded; one that would
// pass what is left is refused. Shared between threads.
class PictureBudget {
  public:
    explicit PictureBudget(std::size_t bytes) : total_(bytes), left_(bytes) {}
    std::size_t total() const { return total_; }
    // Takes `bytes` if that many are left.
    bool take(std::size_t bytes);
    void give_back(std::size_t bytes);

  private:
    const std::size_t total_;
    std::mutex mutex_;
    std::size_t left_;
};

// Decodes `bytes` into `texture`, which takes the picture's own width and height (RGBA,
// top row first). Bytes that are no picture, or a picture larger than what is left of
// `budget`, leave `texture` as it was and return false with the reason in `error`.
bool load_image(Texture& texture, std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                PictureBudget* budget = nullptr);

// The width and height a picture's header gives, without decoding a pixel; false, with
// the reason in `error`, for bytes that are no picture or a picture over kMaxPictureBytes.
bool read_picture_size(std::span<const std::uint8_t> bytes, int& width, int& height,
                       std::string* error = nullptr);

// A new texture named `name` from `bytes`, or null with the reason in `error`.
std::shared_ptr<Texture> decode_picture(std::span<const std::uint8_t> bytes, std::string name,
                                        std::string* error = nullptr,
                                        PictureBudget* budget = nullptr);

// The whole of the texture, in pixels.
Rect whole_texture(const Texture& texture);

// A sprite showing `rect` (pixels, inside the texture) of `texture`, with its pivot as a
// fraction of the rectangle and `pixels_per_unit` texture pixels per world unit. Null with
// the reason in `error` for a missing texture, a rectangle outside it or a scale <= 0.
std::shared_ptr<Sprite> make_sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                    float pixels_per_unit, std::string* error = nullptr);

}  // namespace rr::platform
