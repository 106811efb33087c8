#pragma once
// Pictures and what is drawn with them: textures (RGBA pixels with their own size),
// sprites cut from a texture, and materials with a main texture.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr::platform {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row by row

    static std::shared_ptr<Texture> blank(std::string name, int width, int height);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;
    glm::vec2 pivot{0.5f, 0.5f};  // normalised, (0.5, 0.5) is the centre
    float pixels_per_unit = 100.0f;

    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                          glm::vec2 pivot, float pixels_per_unit);
};

struct Material {
    std::string name;
    std::shared_ptr<Texture> main_texture;
    glm::vec4 color{1, 1, 1, 1};
};

}  // namespace rr::platform
