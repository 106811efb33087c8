/*
 * Makes shared textures and sprites; a sprite holds a share of its texture, so the pixels last as
 * long as the sprite does.
 */
#include "engine/assets.hpp"

namespace rr::platform {

std::shared_ptr<Texture> Texture::blank(std::string name, int width, int height) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    // A negative size becomes 0, as the cast to size_t below would turn it into a huge one.
    t->width = width > 0 ? width : 0;
    t->height = height > 0 ? height : 0;
    // Filling every byte with 255 gives opaque white; a 2 by 3 picture takes 24 bytes.
    t->rgba.assign(static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4,
                   255);
    return t;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixels_per_unit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixels_per_unit = pixels_per_unit;
    return s;
}

}  // namespace rr::platform
