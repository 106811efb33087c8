/*
 * Checks and announces collected rewards, watches a wheel face for turning and coming to rest, and
 * paints the prize pictures in code. Each picture is a stack of layers put on a transparent square
 * by Painter, from shape tests such as disc, box and polygon, so later layers cover earlier ones.
 * prize_picture paints all five on its first call and hands out the same textures from then on;
 * prize_sprite wraps one of them.
 */
#include "kit/prize_wheel.hpp"

#include "engine/engine.hpp"
#include "engine/game_object.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace rr::platform {

void PrizeWheelGame::collect(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rewards.size()) {
        engine().log().errorf("PrizeWheelGame: no reward {} on a wheel of {}", index,
                              rewards.size());
        return;
    }
    reward_collected.invoke(index);
}

// Turns the unit x axis by the object's world rotation and reads its direction in the x-y plane,
// so the result lies between -180 and 180 and jumps by about 360 where it wraps.
float WheelFace::angle() const {
    const glm::vec3 x = transform().rotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

// The first frame only records the angle: without seen_, a face that starts out turned would count
// as having moved. The jump at the wrap still reads as movement, which is right, since only the
// fact of moving matters. turned_ stays set once any movement is seen, so resting_after_turn
// becomes true on the first still frame after it.
void WheelFace::update() {
    const float a = angle();
    moving_ = seen_ && std::abs(a - last_angle_) > 1e-4f;
    turned_ = turned_ || moving_;
    last_angle_ = a;
    seen_ = true;
}

namespace {

constexpr int kPictureSize = 128;
constexpr int kSamples = 4;  // per side of a pixel, against jagged edges

struct Rgba {
    float r, g, b, a;
};

// A picture painted layer by layer: each layer a shape (inside or not, at a point of the
// unit square, y down) and its colour there.
class Painter {
  public:
    explicit Painter(std::string name)
        : texture_(Texture::blank(std::move(name), kPictureSize, kPictureSize)) {
        // layer blends with what is already in the pixel, so the picture has to start fully
        // transparent.
        std::fill(texture_->rgba.begin(), texture_->rgba.end(), std::uint8_t{0});
    }
    // Tests 16 points in each pixel and uses the share inside the shape as its coverage, then
    // blends the colour over what is there. A pixel with 8 hits of an opaque colour is covered by
    // 0.5.
    template <class Inside, class Colour>
    void layer(Inside inside, Colour colour) {
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x) {
                int hits = 0;
                glm::vec2 last{};
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const glm::vec2 p{(x + (sx + 0.5f) / kSamples) / kPictureSize,
                                          (y + (sy + 0.5f) / kSamples) / kPictureSize};
                        if (inside(p)) {
                            ++hits;
                            // The colour is asked for at a point known to be inside the shape; at
                            // an edge pixel the middle may lie outside it.
                            last = p;
                        }
                    }
                if (hits == 0) continue;
                const Rgba c = colour(last);
                const float cover = c.a * static_cast<float>(hits) / (kSamples * kSamples);
                std::uint8_t* px = &texture_->rgba[(static_cast<std::size_t>(y) * kPictureSize +
                                                    static_cast<std::size_t>(x)) *
                                                   4];
                const float under = px[3] / 255.0f;
                // Colours are stored not multiplied by alpha, so mix divides by the resulting
                // alpha. Half cover over an empty pixel keeps the full colour at alpha 0.5; half
                // cover over an opaque one stays opaque with an even blend of both.
                const float out = cover + under * (1.0f - cover);
                auto mix = [&](std::uint8_t was, float now) {
                    const float v = out > 0 ? (now * cover + was / 255.0f * under * (1 - cover)) / out
                                            : 0.0f;
                    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
                };
                px[0] = mix(px[0], c.r);
                px[1] = mix(px[1], c.g);
                px[2] = mix(px[2], c.b);
                px[3] = static_cast<std::uint8_t>(std::lround(out * 255));
            }
    }
    template <class Inside>
    void layer(Inside inside, Rgba colour) {
        // Calls the other overload, since a lambda does not convert to Rgba.
        layer(inside, [colour](glm::vec2) { return colour; });
    }
    std::shared_ptr<Texture> done() { return texture_; }

  private:
    std::shared_ptr<Texture> texture_;
};

auto disc(glm::vec2 c, float r) {
    return [c, r](glm::vec2 p) { return glm::length(p - c) <= r; };
}
auto ring(glm::vec2 c, float r0, float r1) {
    return [c, r0, r1](glm::vec2 p) {
        const float d = glm::length(p - c);
        return d >= r0 && d <= r1;
    };
}
auto box(glm::vec2 a, glm::vec2 b) {
    return [a, b](glm::vec2 p) { return p.x >= a.x && p.y >= a.y && p.x <= b.x && p.y <= b.y; };
}
// A convex polygon, corners in either turning order.
template <std::size_t N>
auto polygon(std::array<glm::vec2, N> corners) {
    // A point is inside when it lies on the same side of every edge, which the sign of the cross
    // product tells.
    return [corners](glm::vec2 p) {
        int sign = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const glm::vec2 a = corners[i], b = corners[(i + 1) % N];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            // A point exactly on an edge's line has no side and is skipped, so borders count as
            // inside.
            if (s == 0) continue;
            if (sign == 0) sign = s;
            if (s != sign) return false;
        }
        return true;
    };
}
// Lighter towards the top-left, as if lit from there.
auto shaded(Rgba base, float strength = 0.35f) {
    return [base, strength](glm::vec2 p) {
        // At strength 0.35 the factor runs from 1.175 in the top-left corner through 1 in the
        // middle to 0.825 at the bottom right. Only the bright end can pass 1, hence the min
        // below.
        const float k = 1.0f + strength * (0.5f - 0.5f * (p.x + p.y));
        return Rgba{std::min(1.0f, base.r * k), std::min(1.0f, base.g * k),
                    std::min(1.0f, base.b * k), base.a};
    };
}

std::shared_ptr<Texture> paint_coin() {
    Painter p("PrizeCoin");
    const glm::vec2 c{0.5f, 0.5f};
    p.layer(disc(c, 0.47f), Rgba{0.62f, 0.42f, 0.05f, 1});
    // Smaller than the disc beneath it, which leaves a darker rim 0.06 wide.
    p.layer(disc(c, 0.41f), shaded({0.98f, 0.78f, 0.18f, 1}));
    p.layer(ring(c, 0.30f, 0.34f), Rgba{0.80f, 0.56f, 0.08f, 1});
    // A star struck in the middle.
    std::array<glm::vec2, 10> star{};
    for (int i = 0; i < 10; ++i) {
        // Starts at a quarter turn back, which is straight up with y down, and goes on in steps of
        // 36 degrees. Even corners are the star's points, odd ones the notches between them.
        const float a = -1.5708f + 3.14159f * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? 0.22f : 0.09f;
        star[static_cast<std::size_t>(i)] = c + r * glm::vec2(std::cos(a), std::sin(a));
    }
    // Not convex: the five points and the pentagon between them.
    for (int i = 0; i < 5; ++i) {
        // Point k lies between the notches k - 1 and k + 1; adding 9 modulo 10 steps back without
        // going below zero, so point 0 pairs with notch 9.
        const std::size_t k = static_cast<std::size_t>(2 * i);
        p.layer(polygon(std::array<glm::vec2, 3>{star[(k + 9) % 10], star[k], star[k + 1]}),
                Rgba{0.80f, 0.56f, 0.08f, 1});
    }
    p.layer(polygon(std::array<glm::vec2, 5>{star[1], star[3], star[5], star[7], star[9]}),
            Rgba{0.80f, 0.56f, 0.08f, 1});
    p.layer(disc({0.36f, 0.32f}, 0.05f), Rgba{1, 1, 0.85f, 0.8f});
    return p.done();
}

std::shared_ptr<Texture> paint_diamond() {
    Painter p("PrizeDiamond");
    const std::array<glm::vec2, 5> outline{
        {{0.25f, 0.2f}, {0.75f, 0.2f}, {0.96f, 0.42f}, {0.5f, 0.94f}, {0.04f, 0.42f}}};
    std::array<glm::vec2, 5> inner{};
    // Shrunk to 86 percent about the middle, so the darker outline shows all round.
    for (std::size_t i = 0; i < 5; ++i)
        inner[i] = glm::vec2(0.5f, 0.5f) + (outline[i] - glm::vec2(0.5f, 0.5f)) * 0.86f;
    p.layer(polygon(outline), Rgba{0.05f, 0.25f, 0.55f, 1});
    p.layer(polygon(inner), shaded({0.35f, 0.75f, 1.0f, 1}, 0.5f));
    // The crown's facets and the girdle.
    p.layer(box({0.08f, 0.41f}, {0.92f, 0.45f}), Rgba{0.12f, 0.45f, 0.8f, 1});
    p.layer(polygon(std::array<glm::vec2, 3>{{{0.33f, 0.25f}, {0.67f, 0.25f}, {0.5f, 0.41f}}}),
            Rgba{0.75f, 0.93f, 1.0f, 1});
    p.layer(polygon(std::array<glm::vec2, 3>{{{0.3f, 0.47f}, {0.5f, 0.47f}, {0.5f, 0.85f}}}),
            Rgba{0.2f, 0.55f, 0.9f, 1});
    return p.done();
}

std::shared_ptr<Texture> paint_gem() {
    Painter p("PrizeGem");
    std::array<glm::vec2, 8> outer{}, inner{};
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees with steps of 45 puts flat sides, not corners, at the top,
        // bottom, left and right.
        const float a = 0.3927f + 0.7854f * static_cast<float>(i);
        const glm::vec2 d{std::cos(a), std::sin(a)};
        outer[static_cast<std::size_t>(i)] = glm::vec2(0.5f, 0.5f) + d * glm::vec2(0.44f, 0.46f);
        inner[static_cast<std::size_t>(i)] = glm::vec2(0.5f, 0.5f) + d * glm::vec2(0.26f, 0.28f);
    }
    p.layer(polygon(outer), Rgba{0.04f, 0.35f, 0.16f, 1});
    std::array<glm::vec2, 8> mid{};
    for (std::size_t i = 0; i < 8; ++i)
        mid[i] = glm::vec2(0.5f, 0.5f) + (outer[i] - glm::vec2(0.5f, 0.5f)) * 0.88f;
    p.layer(polygon(mid), shaded({0.15f, 0.75f, 0.35f, 1}, 0.5f));
    p.layer(polygon(inner), shaded({0.45f, 0.95f, 0.6f, 1}, 0.4f));
    p.layer(polygon(std::array<glm::vec2, 3>{{{0.36f, 0.3f}, {0.48f, 0.3f}, {0.36f, 0.42f}}}),
            Rgba{0.9f, 1, 0.92f, 0.9f});
    return p.done();
}

std::shared_ptr<Texture> paint_gift() {
    Painter p("PrizeGift");
    p.layer(box({0.12f, 0.42f}, {0.88f, 0.92f}), shaded({0.85f, 0.15f, 0.3f, 1}));
    p.layer(box({0.06f, 0.3f}, {0.94f, 0.44f}), shaded({0.95f, 0.25f, 0.4f, 1}));
    const Rgba ribbon{1.0f, 0.85f, 0.2f, 1};
    // The ribbon goes on after the box and the lid, or they would hide it.
    p.layer(box({0.44f, 0.3f}, {0.56f, 0.92f}), ribbon);
    p.layer(box({0.12f, 0.6f}, {0.88f, 0.68f}), ribbon);
    // The bow: two loops over the lid.
    p.layer(ring({0.36f, 0.2f}, 0.05f, 0.12f), ribbon);
    p.layer(ring({0.64f, 0.2f}, 0.05f, 0.12f), ribbon);
    // The knot comes last, to cover the inner ends of both loops.
    p.layer(disc({0.5f, 0.28f}, 0.06f), Rgba{0.9f, 0.7f, 0.1f, 1});
    return p.done();
}

std::shared_ptr<Texture> paint_nothing() {
    Painter p("PrizeNothing");
    const glm::vec2 c{0.5f, 0.5f};
    p.layer(disc(c, 0.44f), Rgba{0.3f, 0.32f, 0.36f, 1});
    p.layer(disc(c, 0.36f), Rgba{0.85f, 0.87f, 0.9f, 1});
    // A slash across the plate.
    p.layer(
        [c](glm::vec2 q) {
            const glm::vec2 d = q - c;
            // The band follows the diagonal from top left to bottom right; the length test keeps
            // it on the pale disc of radius 0.36.
            return std::abs(d.x - d.y) < 0.09f && glm::length(d) < 0.36f;
        },
        Rgba{0.3f, 0.32f, 0.36f, 1});
    return p.done();
}

}  // namespace

std::shared_ptr<Texture> prize_picture(PrizePicture kind) {
    // The order must match PrizePicture, whose value is the index. Nothing checks the range.
    static const std::array<std::shared_ptr<Texture>, 5> pictures{
        paint_coin(), paint_gem(), paint_diamond(), paint_gift(), paint_nothing()};
    return pictures[static_cast<std::size_t>(kind)];
}

// Asks for a new sprite on each call, while the texture behind it is shared. The rectangle is
// taken from the texture's size, so it follows kPictureSize.
std::shared_ptr<Sprite> prize_sprite(PrizePicture kind) {
    auto t = prize_picture(kind);
    return Sprite::create(t, {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)},
                          {0.5f, 0.5f}, 100.0f);
}

}  // namespace rr::platform
