#pragma once
// Drawing in code for the maintainers' picture tools: an RGB canvas with gradients,
// rectangles and discs, and the game's robot. Include after STB_IMAGE_WRITE_IMPLEMENTATION
// in exactly one program.

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace drawing {

struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_ * 3) {}

    void put(int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
        p[0] = static_cast<std::uint8_t>(r);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(b);
    }
    void gradient(int r0, int g0, int b0, int r1, int g1, int b1) {
        for (int y = 0; y < h; ++y) {
            double t = static_cast<double>(y) / (h - 1);
            for (int x = 0; x < w; ++x)
                put(x, y, static_cast<int>(r0 + (r1 - r0) * t),
                    static_cast<int>(g0 + (g1 - g0) * t), static_cast<int>(b0 + (b1 - b0) * t));
        }
    }
    void rect(int x0, int y0, int x1, int y1, int r, int g, int b) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, r, g, b);
    }
    void disc(int cx, int cy, int rad, int r, int g, int b) {
        for (int y = cy - rad; y <= cy + rad; ++y)
            for (int x = cx - rad; x <= cx + rad; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad) put(x, y, r, g, b);
    }
    bool save(const std::string& path) const {
        return stbi_write_jpg(path.c_str(), w, h, 3, px.data(), 90) != 0;
    }
};

// A friendly robot: head with eyes and antenna, body, arms and legs.
inline void robot(Canvas& c, int cx, int base, int s) {
    int metal[3] = {200, 210, 225};
    c.rect(cx - 2 * s, base - 5 * s, cx - s, base, 70, 80, 95);  // left leg
    c.rect(cx + s, base - 5 * s, cx + 2 * s, base, 70, 80, 95);  // right leg
    c.rect(cx - 3 * s, base - 11 * s, cx + 3 * s, base - 5 * s, metal[0], metal[1], metal[2]);
    c.rect(cx - 5 * s, base - 11 * s, cx - 3 * s, base - 6 * s, 70, 80, 95);  // arms
    c.rect(cx + 3 * s, base - 11 * s, cx + 5 * s, base - 6 * s, 70, 80, 95);
    c.disc(cx, base - 8 * s, s, 240, 90, 60);  // chest light
    c.rect(cx - 2 * s, base - 15 * s, cx + 2 * s, base - 11 * s, metal[0], metal[1], metal[2]);
    c.disc(cx - s, base - 13 * s, s / 2, 40, 200, 255);  // eyes
    c.disc(cx + s, base - 13 * s, s / 2, 40, 200, 255);
    c.rect(cx - s / 4, base - 17 * s, cx + s / 4, base - 15 * s, 70, 80, 95);
    c.disc(cx, base - 17 * s, s / 2, 255, 200, 40);  // antenna tip
}

}  // namespace drawing
