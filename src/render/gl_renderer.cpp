#include "render/gl_renderer.hpp"

#include "engine/ui/icons.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include <fmt/format.h>

namespace rr::render {

namespace {

// The world's shapes. One source, built once for each Surface (SURFACE, the Surface's
// number) and with or without a picture (TEXTURED), so that each shape runs only the
// shading it needs: the sun's light, the paint and the haze are worked out at the corners
// (the faces are flat, the light comes from far away), and only what varies across a face
// (road markings, windows, a zone's rings, a beacon's fade, a shadow's edge) per pixel.
const char* kWorldVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 paint;
layout(location = 4) in float glow;
uniform mat4 model;
uniform mat4 view_projection;
uniform mat3 normal_matrix;
uniform vec3 scale;
uniform vec4 colour;
uniform vec3 eye;
uniform vec3 to_sun;
uniform vec3 sunlight;
uniform vec3 sky_light;
uniform vec3 ground_light;
uniform vec3 horizon;
uniform float fog_density;
uniform float time;
#if SURFACE == 0 && !TEXTURED
out vec4 shaded;
#else
out vec4 vertex_paint;
out vec3 light;
out float vertex_glow;
out float haze;
#endif
#if TEXTURED || SURFACE == 4 || SURFACE == 5 || SURFACE == 6
out vec2 texture_uv;
#endif
#if SURFACE == 2 || SURFACE == 3 || SURFACE == 4
out vec3 local_metres;
flat out vec3 local_normal;
#endif
#if SURFACE == 2
out vec3 from_eye;  // roads run far: their haze is worked out per pixel
#endif
void main() {
    vec3 p = position;
#if SURFACE == 5
    // The beacon's arrow bobs over its column.
    if (uv.y < 0.0) p.y += sin(time * 3.0) * 0.4;
#endif
    vec4 world = model * vec4(p, 1.0);
    gl_Position = view_projection * world;
#if TEXTURED || SURFACE == 4 || SURFACE == 5 || SURFACE == 6
    texture_uv = uv;
#endif
#if SURFACE == 6
    vertex_paint = paint;
    return;
#else
    vec3 n = normalize(normal_matrix * normal);
    vec3 lit = mix(ground_light, sky_light, n.y * 0.5 + 0.5) + sunlight * max(dot(n, to_sun), 0.0);
    float d = length(world.xyz - eye) * fog_density;
    float fog = 1.0 - exp(-d * d);
#if SURFACE == 4
    fog *= 0.5;
#elif SURFACE == 5
    fog *= 0.25;
#endif
#if SURFACE == 2 || SURFACE == 3 || SURFACE == 4
    local_metres = p * scale;
    local_normal = normal;
#endif
#if SURFACE == 2
    from_eye = world.xyz - eye;
#endif
#if SURFACE == 0 && !TEXTURED
    vec3 base = mix(paint.rgb, colour.rgb, paint.a);
    shaded = vec4(mix(base * mix(lit, vec3(1.0), glow), horizon, fog), mix(1.0, colour.a, paint.a));
#else
    vertex_paint = paint;
    light = lit;
    vertex_glow = glow;
    haze = fog;
#endif
#if SURFACE == 5
    // Close by, the beacon gives way to the place it marks.
    vertex_glow = smoothstep(12.0, 40.0, length(world.xz - eye.xz));
#endif
#endif
}
)";

const char* kWorldFragment = R"(
#if SURFACE == 0 && !TEXTURED
in vec4 shaded;
#else
in vec4 vertex_paint;
in vec3 light;
in float vertex_glow;
in float haze;
#endif
#if TEXTURED || SURFACE == 4 || SURFACE == 5 || SURFACE == 6
in vec2 texture_uv;
#endif
#if SURFACE == 2 || SURFACE == 3 || SURFACE == 4
in vec3 local_metres;
flat in vec3 local_normal;
#endif
#if SURFACE == 2
in vec3 from_eye;
uniform vec3 eye;
uniform float fog_density;
#endif
uniform sampler2D picture;
uniform vec4 colour;
uniform vec3 horizon;
uniform vec3 scale;
uniform float time;
uniform float top_height;
out vec4 result;

// A number in 0..1 that looks random from cell to cell, without a sine's cost.
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

void main() {
#if SURFACE == 0 && !TEXTURED
    result = shaded;
#elif SURFACE == 6
    float r = length(texture_uv - 0.5) * 2.0;
    result = vec4(0.0, 0.0, 0.0, colour.a * (1.0 - smoothstep(0.3, 1.0, r)));
#else
#if TEXTURED
    vec4 main_colour = texture(picture, texture_uv) * colour;
#else
    vec4 main_colour = colour;
#endif
    vec3 base = mix(vertex_paint.rgb, main_colour.rgb, vertex_paint.a);
    float alpha = mix(1.0, main_colour.a, vertex_paint.a);
    float glow = vertex_glow;
#if SURFACE == 2
    if (local_normal.y > 0.5) {
        bool along_x = scale.x >= scale.z;
        float along = along_x ? local_metres.x : local_metres.z;
        float across = abs(along_x ? local_metres.z : local_metres.x);
        float half_width = 0.5 * (along_x ? scale.z : scale.x);
        base *= 0.94 + 0.06 * hash(floor((from_eye.xz + eye.xz) * 2.0));
        float edge = half_width - across;
        if (edge > 0.25 && edge < 0.4) base = vec3(0.9);
        if (half_width > 2.5 && across < 0.09 && fract(along / 6.0) < 0.5) base = vec3(0.95, 0.85, 0.3);
    }
#elif SURFACE == 3
    if (vertex_paint.a > 0.5) {
        if (local_normal.y > 0.5) {
            base *= 0.55;
        } else {
            // Rows of windows: floors of 3.2 m, a window every 3 m, none in the parapet.
            float u = abs(local_normal.x) > 0.5 ? local_metres.z : local_metres.x;
            float v = local_metres.y;
            vec2 cell = vec2(floor(u / 3.0), floor(v / 3.2));
            vec2 f = vec2(fract(u / 3.0), fract(v / 3.2));
            if (f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.82 && v < top_height - 0.8 && v > 1.0) {
                float h = hash(cell + floor(local_normal.xz * 7.0));
                vec3 glass = mix(vec3(0.16, 0.24, 0.34), vec3(0.45, 0.6, 0.75), f.y);
                base = h > 0.8 ? vec3(1.0, 0.85, 0.55) : glass;
                glow = h > 0.8 ? 0.6 : 0.25;
            }
        }
    }
#elif SURFACE == 4
    // A glowing zone: a bright rim, a soft fill with rings running in, a fading wall.
    if (local_normal.y > 0.5) {
        vec2 d = min(texture_uv, 1.0 - texture_uv) * scale.xz;
        float e = min(d.x, d.y);
        float rim = 1.0 - smoothstep(0.12, 0.45, e);
        float rings = smoothstep(0.75, 1.0, fract(e * 0.35 + time * 0.6));
        alpha = clamp(0.2 + 0.75 * rim + 0.25 * rings, 0.0, 1.0) * main_colour.a;
    } else {
        alpha = (1.0 - texture_uv.y) * 0.6 * (0.85 + 0.15 * sin(time * 3.0)) * main_colour.a;
    }
    base = main_colour.rgb;
    glow = 1.0;
#elif SURFACE == 5
    float pulse = 0.85 + 0.15 * sin(time * 4.0);
    alpha = texture_uv.y < 0.0 ? 0.95 : clamp((1.0 - texture_uv.y) * 0.7, 0.0, 1.0) * pulse;
    alpha *= vertex_glow;  // the fade by distance, from the corners
    base = main_colour.rgb;
    glow = 1.0;
#endif
    vec3 shade = base * mix(light, vec3(1.0), glow);
#if SURFACE == 2
    float fog = 1.0 - exp2(dot(from_eye, from_eye) * (fog_density * fog_density * -1.442695));
#else
    float fog = haze;
#endif
    result = vec4(mix(shade, horizon, fog), alpha);
#endif
}
)";

// The ground, most of the picture: grass in patches, lit from straight above, in the haze.
// A program of its own keeps the many pixels it covers cheap. It is drawn as a disc of
// rings round the eye (kGroundRings, kGroundSectors), its points held to the ground's own
// square: the haze, which grows only with the distance from the eye, is worked out at the
// rings' points and blended across, finer near the eye, where the rings lie close.
const char* kGroundVertex = R"(
layout(location = 0) in vec2 position;  // on the disc, in reaches from its centre
uniform mat4 model;
uniform mat4 view_projection;
uniform vec3 eye;
uniform vec2 centre;   // the eye over the ground's square, in the ground's own space
uniform float reach;
uniform vec4 square;   // the square's low x and z, then its high x and z
uniform float top;
uniform float fog_density;
out vec2 at;  // the town's metres, for the patches
out float haze;
void main() {
    vec2 p = clamp(centre + position * reach, square.xy, square.zw);
    vec4 world = model * vec4(p.x, top, p.y, 1.0);
    at = world.xz;
    // 1 - exp(-d * d), d metres over the fog's reach, as for every shape.
    float d = length(world.xyz - eye) * fog_density;
    haze = 1.0 - exp(-d * d);
    gl_Position = view_projection * world;
}
)";

const char* kGroundFragment = R"(
in vec2 at;
in float haze;
uniform vec3 grass;
uniform vec3 horizon;
out vec4 result;
void main() {
    // Broad patches: two triangle waves across each other (a sine's shape, for less).
    vec2 wave = abs(fract(at * vec2(0.0113, 0.0100)) * 4.0 - 2.0) - 1.0;
    float patches = wave.x * wave.y;
    result = vec4(mix(grass * (0.94 + 0.07 * patches), horizon, haze), 1.0);
}
)";

// The sky: a gradient from the horizon up, and the sun's glow, worked out at the corners
// of a grid over the screen (kSkyColumns by kSkyRows cells, made from the vertex's number)
// and blended across each cell: the open sky is a large part of the picture and changes
// slowly across it.
const char* kSkyVertex = R"(
uniform vec3 ahead;
uniform vec3 right;
uniform vec3 up;
uniform vec3 horizon;
uniform vec3 zenith;
uniform vec3 to_sun;
uniform ivec2 cells;
out vec3 sky;
void main() {
    int cell = gl_VertexID / 6, k = gl_VertexID % 6;
    // Two triangles a cell: corners (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1).
    ivec2 corner = ivec2(k == 1 || k == 2 || k == 4 ? 1 : 0, k == 2 || k == 4 || k == 5 ? 1 : 0);
    vec2 at = vec2(ivec2(cell % cells.x, cell / cells.x) + corner) / vec2(cells) * 2.0 - 1.0;
    vec3 d = normalize(ahead + at.x * right + at.y * up);
    float above = clamp(d.y, 0.0, 1.0);
    sky = d.y < 0.0 ? horizon * (1.0 + d.y * 0.25) : mix(horizon, zenith, sqrt(above));
    float sun = max(dot(d, to_sun), 0.0);
    sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 2.0 + pow(sun, 12.0) * 0.25);
    gl_Position = vec4(at, 1.0, 1.0);  // on the far plane, behind everything
}
)";

const char* kSkyFragment = R"(
in vec3 sky;
out vec4 result;
void main() { result = vec4(sky, 1.0); }
)";

// The screens' pass, built for each kind of quad it draws (see UiShade): a plain colour,
// a picture, a text's coverage, and rounded boxes or rings plain or pictured, each reading
// only what it needs.
const char* kUiVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec4 shape;
layout(location = 4) in vec2 corner;
uniform vec2 screen;
#if UI_TEXTURE
out vec2 texture_uv;
#endif
out vec4 tint;
#if UI_ROUNDED
out vec4 box;
flat out vec2 round_ring;
#endif
void main() {
#if UI_TEXTURE
    texture_uv = uv;
#endif
    tint = colour;
#if UI_ROUNDED
    box = shape;
    round_ring = corner;
#endif
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
#if UI_TEXTURE
in vec2 texture_uv;
uniform sampler2D picture;
#endif
in vec4 tint;
#if UI_ROUNDED
in vec4 box;
flat in vec2 round_ring;
#endif
out vec4 result;
void main() {
#if UI_COVERAGE
    result = vec4(tint.rgb, tint.a * texture(picture, texture_uv).r);
#elif UI_TEXTURE
    result = texture(picture, texture_uv) * tint;
#else
    result = tint;
#endif
#if UI_ROUNDED
    // The distance to the rounded box's edge, negative inside, smoothed over a pixel.
    float r = min(round_ring.x, min(box.z, box.w));
    vec2 q = abs(box.xy) - box.zw + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float inside = clamp(0.5 - d, 0.0, 1.0);
    if (round_ring.y > 0.0) inside *= clamp(0.5 + d + round_ring.y, 0.0, 1.0);
    result.a *= inside;
#endif
}
)";

// The light of a fair afternoon: the sun high in the south-west, a blue sky over a pale
// horizon, the grass's green bounced up from below.
constexpr glm::vec3 kHorizon{0.78f, 0.86f, 0.93f}, kZenith{0.3f, 0.52f, 0.85f},
    kSunlight{0.95f, 0.9f, 0.8f}, kSkyLight{0.42f, 0.48f, 0.58f}, kGroundLight{0.3f, 0.3f, 0.24f};
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
constexpr float kFogDensity = 1.0f / 320.0f;
constexpr glm::vec3 kGrass{0.36f, 0.56f, 0.27f};
// The sky's grid (see kSkyVertex): finer up and down, where the gradient changes.
constexpr int kSkyColumns = 8, kSkyRows = 32;
// The ground's disc: rings at (k / kGroundRings)^2 of its reach, so that they lie closer
// near the eye; its reach past the square's farthest corner, so that the outermost ring's
// points held to the square reach each of its corners.
constexpr int kGroundRings = 16, kGroundSectors = 32;
constexpr float kGroundReach = 1.5f;
// Shapes whose radius on the screen is less than this many pixels are left out.
constexpr float kSmallestSeen = 0.75f;
// Beyond this nothing is seen through the haze.
constexpr float kSeenUpTo = 720.0f;

GLuint make_texture(int width, int height, GLenum format, const void* pixels, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // Pictures repeated over the world get mipmaps against shimmer in the distance.
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// The depths start afresh with the stencil: the two share their words in a 24-bit depth
// buffer, and clearing only the depth leaves Mesa's software renderer a masked
// read-modify-write of every word where a plain fill would do.
constexpr GLbitfield kClearDepths = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

// The camera's view in GL's eye space. Our world keeps +z ahead of a camera and +x to
// its right, so the eye's z axis is flipped (and with it the screen winding).
glm::mat4 view_matrix(const CameraView& c) {
    const glm::vec3 right = c.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 ahead = c.rotation * glm::vec3(0, 0, 1);
    glm::mat4 v(1.0f);
    for (int k = 0; k < 3; ++k) {
        v[k][0] = right[k];
        v[k][1] = up[k];
        v[k][2] = -ahead[k];
    }
    v[3][0] = -glm::dot(right, c.position);
    v[3][1] = -glm::dot(up, c.position);
    v[3][2] = glm::dot(ahead, c.position);
    return v;
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [_, id] : font_textures_) glDeleteTextures(1, &id);
    if (white_) glDeleteTextures(1, &white_);
    if (ui_vao_) glDeleteVertexArrays(1, &ui_vao_);
    if (ui_vbo_) glDeleteBuffers(1, &ui_vbo_);
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
    glDeleteVertexArrays(1, &ground_disc_.vao);
    glDeleteBuffers(1, &ground_disc_.vbo);
    glDeleteBuffers(1, &ground_disc_.ibo);
}

bool GlRenderer::init(std::string& error) {
    for (int surface = 0; surface < kSurfaces; ++surface)
        for (int textured = 0; textured < 2; ++textured) {
            if (static_cast<Surface>(surface) == Surface::Ground) continue;  // its own below
            WorldProgram& w = world_[static_cast<std::size_t>(surface * 2 + textured)];
            const std::string defines =
                fmt::format("#define SURFACE {}\n#define TEXTURED {}\n", surface, textured);
            if (!w.program.build(kWorldVertex, kWorldFragment, error, defines.c_str()))
                return false;
            const GlProgram& g = w.program;
            w.model = g.uniform("model");
            w.view_projection = g.uniform("view_projection");
            w.normal_matrix = g.uniform("normal_matrix");
            w.colour = g.uniform("colour");
            w.scale = g.uniform("scale");
            w.top_height = g.uniform("top_height");
            w.eye = g.uniform("eye");
            w.to_sun = g.uniform("to_sun");
            w.sunlight = g.uniform("sunlight");
            w.sky_light = g.uniform("sky_light");
            w.ground_light = g.uniform("ground_light");
            w.horizon = g.uniform("horizon");
            w.fog_density = g.uniform("fog_density");
            w.time = g.uniform("time");
            w.picture = g.uniform("picture");
        }
    for (int k = 0; k < kUiShades; ++k) {
        const auto shade = static_cast<UiShade>(k);
        const bool textured =
            shade != UiShade::Plain && shade != UiShade::RoundPlain && shade != UiShade::Solid;
        const bool rounded = shade == UiShade::RoundPlain || shade == UiShade::RoundPicture;
        const std::string defines =
            fmt::format("#define UI_TEXTURE {}\n#define UI_COVERAGE {}\n#define UI_ROUNDED {}\n",
                        textured ? 1 : 0, shade == UiShade::Coverage ? 1 : 0, rounded ? 1 : 0);
        UiProgram& u = ui_[static_cast<std::size_t>(k)];
        if (!u.program.build(kUiVertex, kUiFragment, error, defines.c_str())) return false;
        u.screen = u.program.uniform("screen");
        u.picture = u.program.uniform("picture");
    }
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    if (!ground_.build(kGroundVertex, kGroundFragment, error)) return false;
    build_ground_disc();
    glGenVertexArrays(1, &sky_vao_);
    font_ = Font::load_ui_font(error);
    if (!font_) return false;
    bold_ = Font::load_bold_font(error);
    if (!bold_) return false;
    icons_ = Font::load_icon_font(error);
    if (!icons_) return false;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_texture(1, 1, GL_RGBA, white, true);
    meshes_.resize(mesh_shapes().size());

    glGenVertexArrays(1, &ui_vao_);
    glGenBuffers(1, &ui_vbo_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, corner)));
    glBindVertexArray(0);
    return true;
}

void GlRenderer::build_ground_disc() {
    // The centre, then kGroundSectors points on each ring.
    std::vector<glm::vec2> points{{0.0f, 0.0f}};
    for (int ring = 1; ring <= kGroundRings; ++ring) {
        const float r = static_cast<float>(ring * ring) / static_cast<float>(kGroundRings * kGroundRings);
        for (int k = 0; k < kGroundSectors; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / kGroundSectors;
            points.emplace_back(r * std::cos(a), r * std::sin(a));
        }
    }
    auto at = [](int ring, int k) {
        return static_cast<std::uint32_t>(ring == 0 ? 0 : 1 + (ring - 1) * kGroundSectors + k % kGroundSectors);
    };
    // Wound as the ground's square is, seen from above (see view_matrix).
    std::vector<std::uint32_t> indices;
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec2 u = points[b] - points[a], v = points[c] - points[a];
        if (u.x * v.y - u.y * v.x > 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int k = 0; k < kGroundSectors; ++k) triangle(at(0, 0), at(1, k), at(1, k + 1));
    for (int ring = 1; ring < kGroundRings; ++ring)
        for (int k = 0; k < kGroundSectors; ++k) {
            triangle(at(ring, k), at(ring + 1, k), at(ring + 1, k + 1));
            triangle(at(ring, k), at(ring + 1, k + 1), at(ring, k + 1));
        }
    glGenVertexArrays(1, &ground_disc_.vao);
    glGenBuffers(1, &ground_disc_.vbo);
    glGenBuffers(1, &ground_disc_.ibo);
    glBindVertexArray(ground_disc_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ground_disc_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)),
                 points.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ground_disc_.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    ground_disc_.count = static_cast<GLsizei>(indices.size());
}

const GlRenderer::GpuMesh& GlRenderer::mesh(int id) {
    GpuMesh& m = meshes_[static_cast<std::size_t>(id)];
    if (m.vao) return m;
    const MeshData data = mesh_shapes()[static_cast<std::size_t>(id)].build();
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, paint)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, glow)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    // A sphere round it, for leaving out what the camera cannot see.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : data.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    if (!data.vertices.empty()) {
        m.centre = (low + high) * 0.5f;
        m.radius = glm::length(high - low) * 0.5f;
        m.top = high.y;
    }
    m.surface = mesh_shapes()[static_cast<std::size_t>(id)].surface;
    return m;
}

GLuint GlRenderer::texture(const std::shared_ptr<const platform::Texture>& t, bool screens) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() <
            static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return white_;
    GpuTexture& slot = textures_[{t.get(), screens}];
    // A texture freed and another made at the same address is a new picture.
    if (slot.id && slot.source.lock() != t) {
        glDeleteTextures(1, &slot.id);
        slot.id = 0;
    }
    if (!slot.id) {
        slot.id = make_texture(t->width, t->height, GL_RGBA, t->rgba.data(), !screens);
        slot.source = t;
        slot.opaque = true;
        for (std::size_t k = 3; k < t->rgba.size() && slot.opaque; k += 4)
            slot.opaque = t->rgba[k] == 255;
    }
    return slot.id;
}

GLuint GlRenderer::font_texture(const Font& font, const FontAtlas& atlas) {
    GLuint& id = font_textures_[{&font, atlas.pixel_size()}];
    if (!id)
        id = make_texture(atlas.width(), atlas.height(), GL_RED, atlas.coverage().data(), false);
    return id;
}

void GlRenderer::forget_dead_textures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::draw(const Frame& frame, int width, int height) {
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    const std::size_t end = std::min(frame.ui_count, frame.ui.size());
    // What lies under a screen that covers the whole window unseen is left undrawn: the
    // world, the wheel and the screens below it. Under a see-through one (a dimmed world
    // behind a panel) it is drawn once and kept while it stands still.
    const std::optional<std::size_t> cover = covering_screen(frame, width, height);
    const std::optional<std::size_t> layer = cover ? std::nullopt : see_through_screen(frame, width, height);
    Backdrop::Use use = Backdrop::Use::Draw;
    if (layer)
        use = backdrop_.look(frame, *layer, width, height);
    else
        backdrop_.forget();
    if (use != Backdrop::Use::Draw && !draw_backdrop(frame, width, height, *layer, use)) {
        backdrop_.forget();
        use = Backdrop::Use::Draw;
    }
    if (use == Backdrop::Use::Draw) {
        // Else the world's sky fills every pixel its shapes leave, so only the depths start
        // afresh.
        glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
        glClear(cover ? GL_COLOR_BUFFER_BIT : kClearDepths);
        if (!cover) draw_world(frame, width, height);
        draw_screens(frame, width, height, cover.value_or(0), end, cover.has_value());
    } else {
        draw_screens(frame, width, height, *layer + 1, end, false);
    }
    if (++frames_drawn_ % 600 == 0) forget_dead_textures();
    // Texts that change every frame (a countdown) would pile up: start afresh now and then.
    if (laid_text_.size() > kLaidTexts) laid_text_.clear();
}

bool GlRenderer::draw_backdrop(const Frame& frame, int width, int height, std::size_t layer,
                               Backdrop::Use use) {
    GLint window = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    const auto drawn_to = static_cast<GLuint>(window);
    if (use == Backdrop::Use::Fill) {
        if (!backdrop_.bind()) {
            glBindFramebuffer(GL_FRAMEBUFFER, drawn_to);
            return false;
        }
        glClear(kClearDepths);
        draw_world(frame, width, height);
        draw_screens(frame, width, height, 0, layer + 1, false);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn_to);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_to);
    return copied;
}

void GlRenderer::draw_sky(const CameraView& c, float aspect, bool behind_shapes) {
    const float t = std::tan(glm::radians(c.field_of_view) * 0.5f);
    const glm::vec3 ahead = c.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = c.rotation * glm::vec3(1, 0, 0) * t * aspect;
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0) * t;
    // Drawn after the solid world, where the depth test leaves it only the open sky; with
    // nothing before it, everywhere, untested.
    if (behind_shapes)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_.id());
    glUniform3fv(sky_.uniform("ahead"), 1, glm::value_ptr(ahead));
    glUniform3fv(sky_.uniform("right"), 1, glm::value_ptr(right));
    glUniform3fv(sky_.uniform("up"), 1, glm::value_ptr(up));
    glUniform3fv(sky_.uniform("horizon"), 1, glm::value_ptr(kHorizon));
    glUniform3fv(sky_.uniform("zenith"), 1, glm::value_ptr(kZenith));
    glUniform3fv(sky_.uniform("to_sun"), 1, glm::value_ptr(kToSun));
    glBindVertexArray(sky_vao_);
    glUniform2i(sky_.uniform("cells"), kSkyColumns, kSkyRows);
    // Cells that the ground fills whole are left out: the depth test would refuse every
    // pixel of them. A corner's ray that meets a ground's square in sight shows the ground
    // there, and so does every ray between four such corners.
    std::array<std::array<bool, kSkyColumns + 1>, kSkyRows + 1> on_ground{};
    for (const WorldItem* g : grounds_) {
        const glm::mat3 turn(g->model);
        if (glm::determinant(turn) <= 0.0f) continue;  // its top faces down
        const ShapeBounds& b = shape_bounds(g->mesh);
        if (b.high.y - b.low.y > 1e-4f) continue;  // not a flat square
        const glm::mat4 to_local = glm::inverse(g->model);
        const glm::vec3 from =
            glm::vec3(to_local * glm::vec4(c.position, 1.0f)) - glm::vec3(0, b.high.y, 0);
        if (from.y <= 0.0f) continue;  // seen from below, where it is not drawn
        const glm::mat3 turn_back(to_local);
        for (int row = 0; row <= kSkyRows; ++row)
            for (int column = 0; column <= kSkyColumns; ++column) {
                bool& hidden = on_ground[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                if (hidden) continue;
                const glm::vec2 at = glm::vec2(column, row) / glm::vec2(kSkyColumns, kSkyRows) * 2.0f - 1.0f;
                // Its length ahead is 1, so the distance along it is the depth in view.
                const glm::vec3 along = turn_back * (ahead + at.x * right + at.y * up);
                if (along.y >= 0.0f) continue;
                const float depth = -from.y / along.y;
                const glm::vec3 hit = from + along * depth;
                hidden = depth > c.near_clip * 1.01f && depth < c.far_clip * 0.99f &&
                         hit.x > b.low.x && hit.x < b.high.x && hit.z > b.low.z && hit.z < b.high.z;
            }
    }
    GLint first = 0;
    GLsizei count = 0;
    for (int cell = 0; cell < kSkyColumns * kSkyRows; ++cell) {
        const auto row = static_cast<std::size_t>(cell / kSkyColumns);
        const auto column = static_cast<std::size_t>(cell % kSkyColumns);
        const bool hidden = on_ground[row][column] && on_ground[row][column + 1] &&
                            on_ground[row + 1][column] && on_ground[row + 1][column + 1];
        if (!hidden) {
            if (count == 0) first = cell * 6;
            count += 6;
        } else if (count > 0) {
            glDrawArrays(GL_TRIANGLES, first, count);
            count = 0;
        }
    }
    if (count > 0) glDrawArrays(GL_TRIANGLES, first, count);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::draw_world(const Frame& frame, int width, int height) {
    draw_items(frame.world.data(), frame.world.data() + frame.world.size(), frame.camera,
               static_cast<float>(width) / static_cast<float>(height), frame.time, kToSun, true);
}

void GlRenderer::draw_items(const WorldItem* begin, const WorldItem* end, const CameraView& c,
                            float aspect, float time, glm::vec3 to_sun, bool open_sky) {
    const glm::mat4 projection =
        glm::perspective(glm::radians(c.field_of_view), aspect, c.near_clip, c.far_clip);
    const glm::mat4 view_projection = projection * view_matrix(c);

    // The frustum's four sides, to leave out what lies wholly outside.
    glm::vec4 sides[4];
    const glm::mat4 t = glm::transpose(view_projection);
    sides[0] = t[3] + t[0];
    sides[1] = t[3] - t[0];
    sides[2] = t[3] + t[1];
    sides[3] = t[3] - t[1];
    for (glm::vec4& p : sides) p /= glm::length(glm::vec3(p));
    const glm::vec3 eye = c.position;
    const float seen_up_to = std::min(kSeenUpTo, c.far_clip);
    // Pixels a metre spans one metre ahead, for leaving out what shrinks below a pixel.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float pixels_per_metre =
        static_cast<float>(viewport[3]) * 0.5f / std::tan(glm::radians(c.field_of_view) * 0.5f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see view_matrix
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    ++passes_;
    const WorldProgram* in_use = nullptr;
    GLuint bound_picture = 0;
    // The program for a shape; the pass's shared values set on its first use in this pass.
    auto use = [&](Surface surface, bool textured) -> const WorldProgram& {
        WorldProgram& w =
            world_[static_cast<std::size_t>(static_cast<int>(surface) * 2 + (textured ? 1 : 0))];
        if (&w == in_use) return w;
        in_use = &w;
        glUseProgram(w.program.id());
        if (w.pass == passes_) return w;
        w.pass = passes_;
        glUniformMatrix4fv(w.view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
        glUniform3fv(w.to_sun, 1, glm::value_ptr(to_sun));
        glUniform3fv(w.sunlight, 1, glm::value_ptr(kSunlight));
        glUniform3fv(w.sky_light, 1, glm::value_ptr(kSkyLight));
        glUniform3fv(w.ground_light, 1, glm::value_ptr(kGroundLight));
        glUniform3fv(w.horizon, 1, glm::value_ptr(kHorizon));
        glUniform1f(w.fog_density, kFogDensity);
        glUniform1f(w.time, time);
        glUniform3fv(w.eye, 1, glm::value_ptr(eye));
        glUniform1i(w.picture, 0);
        return w;
    };

    auto draw_item = [&](const WorldItem& item) {
        const GpuMesh& m = mesh(item.mesh);
        const GLuint picture = m.surface == Surface::Shadow ? white_ : texture(item.texture);
        const WorldProgram& w = use(m.surface, picture != white_);
        const glm::vec3 scale(glm::length(glm::vec3(item.model[0])),
                              glm::length(glm::vec3(item.model[1])),
                              glm::length(glm::vec3(item.model[2])));
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(w.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(w.normal_matrix, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(w.colour, 1, glm::value_ptr(item.colour));
        glUniform3fv(w.scale, 1, glm::value_ptr(scale));
        glUniform1f(w.top_height, m.top * scale.y);
        if (picture != white_ && picture != bound_picture) {
            glBindTexture(GL_TEXTURE_2D, picture);
            bound_picture = picture;
        }
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };
    auto seen = [&](const WorldItem& item, const GpuMesh& m) {
        const glm::vec3 centre(item.model * glm::vec4(m.centre, 1.0f));
        const float grow = std::max({glm::length(glm::vec3(item.model[0])),
                                     glm::length(glm::vec3(item.model[1])),
                                     glm::length(glm::vec3(item.model[2]))});
        const float r = m.radius * grow;
        const float away = glm::length(centre - eye);
        if (away - r > seen_up_to) return false;
        if (r * pixels_per_metre < kSmallestSeen * (away - r)) return false;  // under a pixel
        for (const glm::vec4& p : sides)
            if (glm::dot(glm::vec3(p), centre) + p.w < -r) return false;
        return true;
    };
    // How far a shape's middle lies from the eye, for the order of drawing.
    auto distance = [&](const WorldItem& item, const GpuMesh& m) {
        return glm::length(glm::vec3(item.model * glm::vec4(m.centre, 1.0f)) - eye);
    };

    opaque_.clear();
    see_through_.clear();
    shadows_.clear();
    grounds_.clear();
    for (const WorldItem* at = begin; at != end; ++at) {
        const WorldItem& item = *at;
        const GpuMesh& m = mesh(item.mesh);
        if (!seen(item, m)) continue;
        if (m.surface == Surface::Ground)
            grounds_.push_back(&item);
        else if (m.surface == Surface::Shadow)
            shadows_.push_back(&item);
        else if (m.surface == Surface::Pad || m.surface == Surface::Beacon || item.colour.a < 0.999f)
            see_through_.push_back({distance(item, m), &item});
        else
            opaque_.push_back({distance(item, m), &item});
    }
    // The solid shapes nearest first: what they hide fails the depth test before it is shaded.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Placed& a, const Placed& b) { return a.first < b.first; });
    glDisable(GL_BLEND);
    bool offset = false;
    for (const Placed& p : opaque_) {
        // Road markings lie just over the ground.
        const bool flat = mesh(p.second->mesh).surface == Surface::Road;
        if (flat != offset) {
            if (flat) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -2.0f);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            offset = flat;
        }
        draw_item(*p.second);
    }
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
    // The ground after what stands on it, so that the depth test spares it what they hide.
    if (!grounds_.empty()) {
        in_use = nullptr;
        glUseProgram(ground_.id());
        glUniformMatrix4fv(ground_.uniform("view_projection"), 1, GL_FALSE,
                           glm::value_ptr(view_projection));
        glUniform3fv(ground_.uniform("eye"), 1, glm::value_ptr(eye));
        glUniform3fv(ground_.uniform("horizon"), 1, glm::value_ptr(kHorizon));
        glUniform1f(ground_.uniform("fog_density"), kFogDensity);
        // Grass lit from straight above: the sky's light and the sun's share on a level face.
        const glm::vec3 light = kSkyLight + kSunlight * std::max(kToSun.y, 0.0f);
        for (const WorldItem* item : grounds_) {
            const glm::vec3 grass = kGrass * glm::vec3(item->colour) * light;
            // The disc round the eye over the ground's square, out past its farthest corner.
            const ShapeBounds& b = shape_bounds(item->mesh);
            const glm::vec3 local_eye(glm::inverse(item->model) * glm::vec4(eye, 1.0f));
            const glm::vec2 centre(local_eye.x, local_eye.z);
            float reach = 0.0f;
            for (const glm::vec2 corner : {glm::vec2(b.low.x, b.low.z), glm::vec2(b.low.x, b.high.z),
                                           glm::vec2(b.high.x, b.low.z), glm::vec2(b.high.x, b.high.z)})
                reach = std::max(reach, glm::length(corner - centre));
            glUniform3fv(ground_.uniform("grass"), 1, glm::value_ptr(grass));
            glUniformMatrix4fv(ground_.uniform("model"), 1, GL_FALSE, glm::value_ptr(item->model));
            glUniform2fv(ground_.uniform("centre"), 1, glm::value_ptr(centre));
            glUniform1f(ground_.uniform("reach"), std::max(reach, 1.0f) * kGroundReach);
            glUniform4f(ground_.uniform("square"), b.low.x, b.low.z, b.high.x, b.high.z);
            glUniform1f(ground_.uniform("top"), b.high.y);
            glBindVertexArray(ground_disc_.vao);
            glDrawElements(GL_TRIANGLES, ground_disc_.count, GL_UNSIGNED_INT, nullptr);
        }
    }
    if (open_sky) {
        in_use = nullptr;
        draw_sky(c, aspect, !opaque_.empty() || !grounds_.empty());
    }
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Shadows on the ground first, then what is see-through, farthest first, without
    // hiding what lies behind it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    for (const WorldItem* item : shadows_) draw_item(*item);
    std::sort(see_through_.begin(), see_through_.end(),
              [](const Placed& a, const Placed& b) { return a.first > b.first; });
    for (const Placed& p : see_through_) draw_item(*p.second);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::draw_model(const Frame& frame, const UiItem& item, const PixelRect& r, int width,
                            int height) {
    if (item.model_count == 0 || item.model_first + item.model_count > frame.model_items.size())
        return;
    const int x = static_cast<int>(std::lround(r.min.x));
    const int w = static_cast<int>(std::lround(r.max.x - r.min.x));
    const int h = static_cast<int>(std::lround(r.max.y - r.min.y));
    const int y = height - static_cast<int>(std::lround(r.max.y));  // GL counts from the bottom
    if (w <= 0 || h <= 0) return;
    ui_flush();
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(kClearDepths);
    const WorldItem* first = frame.model_items.data() + item.model_first;
    // A shop's lamp, from over the viewer's shoulder; no sky behind the model.
    draw_items(first, first + item.model_count, item.model_camera,
               static_cast<float>(w) / static_cast<float>(h), frame.time,
               glm::normalize(item.model_camera.rotation * glm::vec3(-0.35f, 0.6f, -0.7f)), false);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    ui_begin(width, height);
}

void GlRenderer::ui_begin(int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    ui_screen_ = {static_cast<float>(width), static_cast<float>(height)};
    ++ui_passes_;
    ui_batch_.clear();
    ui_texture_ = white_;
    ui_shade_ = UiShade::Plain;
}

void GlRenderer::ui_switch(GLuint tex, UiMode mode, bool rounded, float alpha) {
    UiShade shade;
    if (mode == UiMode::Coverage)
        shade = UiShade::Coverage;
    else if (tex == white_)
        shade = rounded ? UiShade::RoundPlain : alpha >= 1.0f ? UiShade::Solid : UiShade::Plain;
    else
        shade = rounded ? UiShade::RoundPicture : UiShade::Picture;
    // A plain colour reads no picture: any texture will do for it.
    const bool reads =
        shade != UiShade::Plain && shade != UiShade::RoundPlain && shade != UiShade::Solid;
    if (shade == ui_shade_ && (!reads || tex == ui_texture_)) return;
    ui_flush();
    ui_texture_ = tex;
    ui_shade_ = shade;
}

void GlRenderer::ui_quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max,
                         glm::vec4 colour, GLuint tex, UiMode mode, glm::vec2 corner) {
    const bool rounded = corner.x > 0 || corner.y > 0;
    const glm::vec2 half = (max - min) * 0.5f, centre = min + half;
    auto uv = [&](glm::vec2 p) { return glm::mix(uv_min, uv_max, (p - min) / (max - min)); };
    // A part of the quad, its corners at their places in the whole (`shape`, uv).
    auto piece = [&](glm::vec2 lo, glm::vec2 hi, glm::vec2 uv_lo, glm::vec2 uv_hi) {
        auto at = [&](glm::vec2 p, glm::vec2 uv) {
            return UiVertex{p, uv, colour, {p - centre, half}, corner};
        };
        const UiVertex a = at(lo, uv_lo), b = at({hi.x, lo.y}, {uv_hi.x, uv_lo.y}),
                       c = at(hi, uv_hi), d = at({lo.x, hi.y}, {uv_lo.x, uv_hi.y});
        for (const UiVertex& v : {a, b, c, a, c, d}) ui_batch_.push_back(v);
    };
    auto strip = [&](glm::vec2 lo, glm::vec2 hi) {
        if (hi.x > lo.x && hi.y > lo.y) piece(lo, hi, uv(lo), uv(hi));
    };
    // The frame `m` wide round the rectangle inset by `m`.
    auto border = [&](float m) {
        strip(min, {max.x, min.y + m});
        strip({min.x, max.y - m}, max);
        strip({min.x, min.y + m}, {min.x + m, max.y - m});
        strip({max.x - m, min.y + m}, {max.x, max.y - m});
    };
    ui_switch(tex, mode, rounded, colour.a);
    // A ring shows nothing in its hole: the rectangle inset by `m` lies wholly in it (a pixel
    // past the ring's smoothed inner edge), so only the four strips round it are drawn.
    if (corner.y > 0) {
        const float r = std::min(corner.x, std::min(half.x, half.y));
        const float clear = corner.y + 1.0f;
        const float m = r > clear ? std::max(clear, r - (r - clear) / std::sqrt(2.0f)) : std::max(clear, r);
        if (half.x - m > 4.0f && half.y - m > 4.0f) {
            border(m);
            return;
        }
    } else if (rounded) {
        // A filled box is whole (its distance to the edge under -1) a pixel in from its
        // straight edges and a corner's size in from its corners, and in the rectangle inset
        // by `m` as for a ring. Whichever of that cross and that rectangle is larger is drawn
        // with the plain shading; only the rest, near the edge, with the rounded one.
        const float r = std::min(corner.x, std::min(half.x, half.y));
        const float e = 1.0f, c = std::max(r, e);
        const float m = std::max(e, r - (r - e) / std::sqrt(2.0f));
        const glm::vec2 in = half - c, core = half - m;
        const float cross = in.x >= 0 && in.y >= 0
                                ? 4.0f * (in.x * (half.y - e) + in.y * (half.x - e) - in.x * in.y)
                                : 0;
        const float inset = core.x > 0 && core.y > 0 ? 4.0f * core.x * core.y : 0;
        if (std::max(cross, inset) > 256.0f) {
            if (cross >= inset) {
                const glm::vec2 in_c = min + c, out_c = max - c;
                strip(min, in_c);
                strip({out_c.x, min.y}, {max.x, in_c.y});
                strip({min.x, out_c.y}, {in_c.x, max.y});
                strip(out_c, max);
                strip({in_c.x, min.y}, {out_c.x, min.y + e});
                strip({in_c.x, max.y - e}, {out_c.x, max.y});
                strip({min.x, in_c.y}, {min.x + e, out_c.y});
                strip({max.x - e, in_c.y}, {max.x, out_c.y});
                ui_switch(tex, mode, false, colour.a);
                strip({min.x + e, in_c.y}, {max.x - e, out_c.y});
                strip({in_c.x, min.y + e}, {out_c.x, in_c.y});
                strip({in_c.x, out_c.y}, {out_c.x, max.y - e});
            } else {
                border(m);
                ui_switch(tex, mode, false, colour.a);
                strip(min + m, max - m);
            }
            return;
        }
    }
    piece(min, max, uv_min, uv_max);
}

void GlRenderer::ui_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    ui_switch(white_, UiMode::Picture, false, colour.a);
    for (glm::vec2 p : {a, b, c}) ui_batch_.push_back({p, {0.5f, 0.5f}, colour, {}, {}});
}

void GlRenderer::ui_corners(const glm::vec2 (&q)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                            glm::vec4 colour, GLuint tex, UiMode mode) {
    ui_switch(tex, mode, false, colour.a);
    const UiVertex a{q[0], uv_min, colour, {}, {}}, b{q[1], {uv_max.x, uv_min.y}, colour, {}, {}},
        c{q[2], uv_max, colour, {}, {}}, d{q[3], {uv_min.x, uv_max.y}, colour, {}, {}};
    for (const UiVertex& v : {a, b, c, a, c, d}) ui_batch_.push_back(v);
}

void GlRenderer::ui_flush() {
    if (ui_batch_.empty()) return;
    UiProgram& u = ui_[static_cast<std::size_t>(ui_shade_)];
    glUseProgram(u.program.id());
    if (u.pass != ui_passes_) {
        u.pass = ui_passes_;
        glUniform2f(u.screen, ui_screen_.x, ui_screen_.y);
        glUniform1i(u.picture, 0);
    }
    glBindTexture(GL_TEXTURE_2D, ui_texture_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_batch_.size() * sizeof(UiVertex)),
                 ui_batch_.data(), GL_STREAM_DRAW);
    const bool solid = ui_shade_ == UiShade::Solid;
    if (solid) glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_batch_.size()));
    if (solid) glEnable(GL_BLEND);
    glBindVertexArray(0);
    ui_batch_.clear();
}

bool GlRenderer::covers_window(const UiItem& item, int width, int height) const {
    if (item.kind != UiItem::Kind::Picture || item.corner_radius > 0 || item.ring > 0 ||
        item.fill < 1.0f)
        return false;
    const PixelRect r = ScreenScale(static_cast<float>(width), static_cast<float>(height)).to_pixels(item.rect);
    return r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= static_cast<float>(width) - 0.5f &&
           r.max.y >= static_cast<float>(height) - 0.5f;
}

std::optional<std::size_t> GlRenderer::covering_screen(const Frame& frame, int width, int height) {
    for (std::size_t i = std::min(frame.ui_count, frame.ui.size()); i-- > 0;) {
        const UiItem& item = frame.ui[i];
        if (item.colour.a < 1.0f || !covers_window(item, width, height)) continue;
        texture(item.texture, true);
        const auto slot = item.texture ? textures_.find({item.texture.get(), true}) : textures_.end();
        if (!item.texture || (slot != textures_.end() && slot->second.opaque)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> GlRenderer::see_through_screen(const Frame& frame, int width,
                                                          int height) const {
    for (std::size_t i = std::min(frame.ui_count, frame.ui.size()); i-- > 0;) {
        const UiItem& item = frame.ui[i];
        if (item.colour.a > 0.0f && covers_window(item, width, height)) return i;
    }
    return std::nullopt;
}

void GlRenderer::draw_screens(const Frame& frame, int width, int height, std::size_t first,
                              std::size_t end, bool first_covers) {
    ui_begin(width, height);
    const ScreenScale scale(static_cast<float>(width), static_cast<float>(height));
    if (frame.wheel.shown && first == 0 && !first_covers) draw_wheel(frame.wheel, scale);
    for (std::size_t i = first; i < end && i < frame.ui.size(); ++i) {
        const UiItem& item = frame.ui[i];
        const PixelRect r = scale.to_pixels(item.rect);
        switch (item.kind) {
            case UiItem::Kind::Picture:
                if (first_covers && i == first) {
                    // Opaque over the whole window: written, not blended.
                    ui_flush();
                    glDisable(GL_BLEND);
                    draw_picture(item, r);
                    ui_flush();
                    glEnable(GL_BLEND);
                } else {
                    draw_picture(item, r);
                }
                break;
            case UiItem::Kind::Text:
                draw_text(item, r, scale.text_scale());
                break;
            case UiItem::Kind::Slider:
                draw_slider(item, r);
                break;
            case UiItem::Kind::Minimap:
                draw_minimap(frame, r, scale.text_scale());
                break;
            case UiItem::Kind::Stick:
                draw_stick(item, r);
                break;
            case UiItem::Kind::Model:
                draw_model(frame, item, r, width, height);
                break;
        }
    }
    ui_flush();
}

void GlRenderer::draw_picture(const UiItem& item, const PixelRect& r) {
    // Rounded pictures are the theme's cards, discs and rings: drawn whole, in their colour.
    if (item.corner_radius > 0 || item.ring > 0) {
        if (item.colour.a <= 0.0f || item.fill <= 0.0f) return;
        const float k = (r.max.y - r.min.y) / std::max(item.rect.size.y, 1.0f);
        const glm::vec2 max(r.min.x + (r.max.x - r.min.x) * std::min(item.fill, 1.0f), r.max.y);
        ui_quad(r.min, max, {item.uv.x, item.uv.y}, {item.uv.z, item.uv.w}, item.colour,
                texture(item.texture, true), UiMode::Picture,
                {std::max(item.corner_radius * k, 0.01f), item.ring * k});
        return;
    }
    if (item.colour.a <= 0.0f || item.fill <= 0.0f) return;
    // Filled from the left: the rectangle and the picture cut at the same fraction.
    const float f = std::min(item.fill, 1.0f);
    const glm::vec2 max(r.min.x + (r.max.x - r.min.x) * f, r.max.y);
    const glm::vec2 uv_max(item.uv.x + (item.uv.z - item.uv.x) * f, item.uv.w);
    ui_quad(r.min, max, {item.uv.x, item.uv.y}, uv_max, item.colour, texture(item.texture, true),
            UiMode::Picture);
}

Font& GlRenderer::font_for(int face) {
    switch (static_cast<platform::Text::Face>(face)) {
        case platform::Text::Face::Bold:
            return *bold_;
        case platform::Text::Face::Icons:
            return *icons_;
        case platform::Text::Face::Regular:
            break;
    }
    return *font_;
}

void GlRenderer::draw_text(const UiItem& item, const PixelRect& r, float scale) {
    if (item.text.empty() || item.colour.a <= 0.0f) return;
    Font& font = font_for(item.face);
    const TextBox box{r.max.x - r.min.x, r.max.y - r.min.y};
    // Wrapped in its box, then smaller until it fits.
    const int wanted = static_cast<int>(std::lround(static_cast<float>(item.font_size) * scale));
    // The same text in the same box is laid out as it was the frame before.
    const TextSpot spot{&font, wanted, box.width, box.height, item.text};
    auto found = laid_text_.find(spot);
    if (found == laid_text_.end())
        found = laid_text_.emplace(TextKey{&font, wanted, box.width, box.height, item.text}, LaidText{}).first;
    LaidText& laid_out = found->second;
    if (laid_out.pixel_size == 0) {
        const int size = fitted_size(font, item.text, box.width, box.height, wanted, &laid_out.fits);
        // Too long even at the smallest size: it reads from its top and stops at the box's foot.
        TextBox laid = box;
        if (!laid_out.fits) laid.vertical = TextBox::Align::Start;
        laid_out.quads = font.layout(font.at_size(size), item.text, laid);
        laid_out.pixel_size = size;
    }
    const bool fits = laid_out.fits;
    const FontAtlas& atlas = font.at_size(laid_out.pixel_size);
    const GLuint tex = font_texture(font, atlas);
    const std::vector<GlyphQuad>& quads = laid_out.quads;
    // Display-sized figures (the race count) stand over the world itself: a dark rim keeps
    // them readable on sky and road alike.
    const bool rimmed = item.font_size >= 64;
    const float rim = std::max(2.0f, static_cast<float>(atlas.pixel_size()) / 24.0f);
    const glm::vec4 dark{0.05f, 0.06f, 0.1f, 0.85f * item.colour.a};
    for (const glm::vec2 offset : {glm::vec2(-rim, -rim), glm::vec2(rim, -rim),
                                   glm::vec2(-rim, rim), glm::vec2(rim, rim), glm::vec2(0, 0)}) {
        const bool centre = offset.x == 0;
        if (!centre && !rimmed) continue;
        for (const GlyphQuad& q : quads)
            if (fits || q.y1 <= box.height + 0.5f)
                ui_quad(r.min + offset + glm::vec2(q.x0, q.y0),
                        r.min + offset + glm::vec2(q.x1, q.y1), {q.s0, q.t0}, {q.s1, q.t1},
                        centre ? item.colour : dark, tex, UiMode::Coverage);
    }
}

void GlRenderer::ui_shape(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius,
                          float ring) {
    ui_quad(min, max, {0, 0}, {1, 1}, colour, white_, UiMode::Picture,
            {std::max(radius, 0.01f), ring});
}

void GlRenderer::ui_glyphs(Font& font, int pixel_size, std::string_view text, glm::vec2 centre,
                           glm::vec4 colour) {
    const FontAtlas& atlas = font.at_size(pixel_size);
    const GLuint tex = font_texture(font, atlas);
    const float side = static_cast<float>(pixel_size) * 4;
    const glm::vec2 min = centre - glm::vec2(side * 0.5f);
    for (const GlyphQuad& q : font.layout(atlas, text, {side, side}))
        ui_quad(min + glm::vec2(q.x0, q.y0), min + glm::vec2(q.x1, q.y1), {q.s0, q.t0},
                {q.s1, q.t1}, colour, tex, UiMode::Coverage);
}

void GlRenderer::draw_stick(const UiItem& item, const PixelRect& r) {
    // The knob follows the held axes (y up on the axes, down in pixels).
    const glm::vec2 centre = (r.min + r.max) * 0.5f;
    const glm::vec2 half = (r.max - r.min) * 0.5f;
    const float knob = std::min(half.x, half.y) * 0.42f;
    const glm::vec2 at = centre + glm::vec2(item.knob.x, -item.knob.y) * (half - knob);
    const glm::vec4 colour =
        item.held ? glm::vec4(1, 0.82f, 0.25f, 0.95f) : glm::vec4(1, 1, 1, 0.85f);
    ui_shape(at - knob, at + knob, colour, knob);
}

void GlRenderer::draw_turned_text(const std::string& text, int font_size, int face,
                                  glm::vec4 colour, glm::vec2 centre, glm::vec2 box, float angle,
                                  float scale) {
    if (text.empty() || colour.a <= 0.0f) return;
    Font& font = font_for(face);
    int pixels = static_cast<int>(std::lround(static_cast<float>(font_size) * scale));
    // A word wider than its place is drawn smaller rather than over its neighbours.
    const float wide = font.measure(font.at_size(pixels), text);
    if (wide > box.x && wide > 0)
        pixels = std::max(8, static_cast<int>(static_cast<float>(pixels) * box.x / wide));
    const FontAtlas& atlas = font.at_size(pixels);
    const GLuint tex = font_texture(font, atlas);
    TextBox fit{0, box.y};
    const std::vector<GlyphQuad> quads = font.layout(atlas, text, fit);
    const float a = glm::radians(angle);
    const glm::vec2 across(std::cos(a), std::sin(a)), down(-std::sin(a), std::cos(a));
    auto place = [&](glm::vec2 p) {
        const glm::vec2 d = p - box * 0.5f;
        return centre + across * d.x + down * d.y;
    };
    const float drop = std::max(1.0f, static_cast<float>(atlas.pixel_size()) / 16.0f);
    const glm::vec4 shadow{0, 0, 0, 0.6f * colour.a};
    for (const glm::vec2 offset : {glm::vec2(drop, drop), glm::vec2(0, 0)})
        for (const GlyphQuad& g : quads) {
            const glm::vec2 corners[4] = {place({g.x0, g.y0}) + offset, place({g.x1, g.y0}) + offset,
                                          place({g.x1, g.y1}) + offset, place({g.x0, g.y1}) + offset};
            ui_corners(corners, {g.s0, g.t0}, {g.s1, g.t1}, offset.x > 0 ? shadow : colour, tex,
                       UiMode::Coverage);
        }
}

void GlRenderer::draw_wheel(const WheelDraw& wheel, const ScreenScale& scale) {
    const glm::vec2 stretch = scale.size() / platform::kReferenceScreen;
    auto px = [&](glm::vec2 p) {  // reference (y up) to pixels (y down)
        return glm::vec2(p.x, platform::kReferenceScreen.y - p.y) * stretch;
    };
    const glm::vec2 centre = px(wheel.centre);
    const float unit = std::min(stretch.x, stretch.y);
    const float radius = wheel.radius * unit;
    // A shadow under the face, the rim, the sectors, the hub, as the screens' rounded
    // shapes (edged over a pixel). When the sectors fill the face they hide the middle of
    // the rim, and the rim the middle of the shadow: both are then drawn as rings.
    auto disc = [&](glm::vec2 at, float r, glm::vec4 colour, float ring = 0) {
        ui_shape(at - r, at + r, colour, r, ring);
    };
    float filled = 0;  // degrees of the face the sectors cover
    for (const WheelDraw::Sector& s : wheel.sectors) filled += s.span(wheel.centre);
    const bool face_filled = filled >= 359.0f;
    const glm::vec2 drop(6, 8);
    const float rim = radius * 1.07f, shadow = radius * 1.08f;
    disc(centre + drop, shadow, {0, 0, 0, 0.35f},
         face_filled ? shadow - (rim - glm::length(drop) - 1.0f) : 0.0f);
    disc(centre, rim, wheel.rim_colour, face_filled ? rim - (radius - 2.0f) : 0.0f);
    for (const WheelDraw::Sector& s : wheel.sectors) {
        if (s.outline.size() < 3) continue;
        glm::vec4 colour = s.colour;
        if (s.lit) colour = glm::mix(colour, glm::vec4(1, 1, 0.85f, 1), 0.45f);
        const glm::vec2 first = px(s.outline[0]);
        for (std::size_t i = 1; i + 1 < s.outline.size(); ++i)
            ui_triangle(first, px(s.outline[i]), px(s.outline[i + 1]), colour);
        // The line between this sector and the next.
        const glm::vec2 edge = px(s.outline.back()) - first;
        const glm::vec2 side = glm::length(edge) > 0
                                   ? glm::vec2(-edge.y, edge.x) / glm::length(edge) * 1.5f * unit
                                   : glm::vec2(0);
        const glm::vec2 line[4] = {first - side, px(s.outline.back()) - side,
                                   px(s.outline.back()) + side, first + side};
        ui_corners(line, {0, 0}, {1, 1}, wheel.rim_colour, white_, UiMode::Picture);
    }
    // Studs round the rim, and the hub.
    for (int i = 0; i < 24; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 24.0f;
        disc(centre + radius * 1.035f * glm::vec2(std::cos(a), std::sin(a)), 3.5f * unit,
             {1, 0.92f, 0.6f, 1});
    }
    disc(centre, radius * 0.13f, wheel.rim_colour);
    disc(centre, radius * 0.09f, {0.95f, 0.8f, 0.3f, 1});

    for (const WheelLabel& l : wheel.labels) {
        const glm::vec2 at = px(l.centre);
        const glm::vec2 size = l.size * unit;
        // Up on the face is anticlockwise on the reference screen, clockwise in pixels.
        const float angle = -l.angle;
        if (l.texture) {
            const float a = glm::radians(angle);
            const glm::vec2 across(std::cos(a), std::sin(a)), down(-std::sin(a), std::cos(a));
            const glm::vec2 h = size * 0.5f;
            const glm::vec2 corners[4] = {at - across * h.x - down * h.y, at + across * h.x - down * h.y,
                                          at + across * h.x + down * h.y, at - across * h.x + down * h.y};
            ui_corners(corners, {l.uv.x, l.uv.y}, {l.uv.z, l.uv.w}, l.colour, texture(l.texture, true),
                       UiMode::Picture);
        } else {
            draw_turned_text(l.text, l.font_size, l.face, l.colour, at, size, angle, scale.text_scale());
        }
    }
    // The pointers: a wedge over the rim, its tip towards the centre.
    for (float degrees : wheel.pointers) {
        const float a = glm::radians(-degrees);  // y down
        const glm::vec2 out(std::cos(a), std::sin(a)), side(-out.y, out.x);
        const glm::vec2 tip = centre + out * radius * 0.86f;
        const glm::vec2 base = centre + out * radius * 1.16f;
        const float half = radius * 0.09f;
        const glm::vec2 shadow(3 * unit, 4 * unit);
        ui_triangle(tip + shadow, base + side * half + shadow, base - side * half + shadow,
                    {0, 0, 0, 0.4f});
        ui_triangle(tip, base + side * half * 1.15f + out * 4.0f * unit,
                    base - side * half * 1.15f + out * 4.0f * unit, {1, 1, 1, 1});
        ui_triangle(tip, base + side * half, base - side * half, wheel.pointer_colour);
        disc(base, half * 0.45f, {1, 1, 1, 1});
    }
}

void GlRenderer::draw_slider(const UiItem& item, const PixelRect& r) {
    // A pill: the track, and the value filled from the left.
    const float f = std::clamp(item.fill, 0.0f, 1.0f);
    const float round = (r.max.y - r.min.y) * 0.5f;
    ui_shape(r.min, r.max, {0.08f, 0.1f, 0.12f, 0.8f}, round);
    const glm::vec2 inset(3, 3);
    const glm::vec2 max(r.min.x + inset.x + (r.max.x - r.min.x - 2 * inset.x) * f,
                        r.max.y - inset.y);
    if (f > 0) ui_shape(r.min + inset, max, {0.3f, 0.85f, 0.35f, 1}, round - inset.y);
}

void GlRenderer::draw_minimap(const Frame& frame, const PixelRect& r, float scale) {
    if (!frame.minimap_shown) return;
    const glm::vec2 centre = (r.min + r.max) * 0.5f;
    const glm::vec2 half = (r.max - r.min) * 0.5f;
    const float round = std::min(half.x, half.y);
    ui_shape(r.min, r.max, {0.1f, 0.12f, 0.15f, 0.85f}, round);
    ui_shape(r.min, r.max, {1, 1, 1, 0.9f}, round, 3.0f * scale);
    const int icon_px = std::max(12, static_cast<int>(round * 0.2f));
    const float dot = static_cast<float>(icon_px) * 0.55f;
    for (const MinimapDot& d : frame.minimap) {
        // North (+z) is up on the map; what lies beyond its edge waits on the edge.
        glm::vec2 off(d.offset.x, -d.offset.y);
        if (glm::length(off) > 0.72f) off = glm::normalize(off) * 0.72f;
        const glm::vec2 at = centre + off * half;
        ui_shape(at - dot, at + dot, {0.08f, 0.08f, 0.1f, 0.9f}, dot);
        if (d.icon)
            ui_glyphs(*icons_, icon_px, platform::icon::utf8(d.icon), at, d.colour);
        else
            ui_shape(at - dot * 0.5f, at + dot * 0.5f, d.colour, dot * 0.5f);
    }
    // The followed one in the middle, and north marked at the top.
    ui_glyphs(*icons_, icon_px + 4, platform::icon::utf8(platform::icon::kNavigation), centre,
              {1, 1, 1, 1});
    const glm::vec2 north(centre.x, r.min.y + dot);
    ui_shape(north - dot, north + dot, {0.85f, 0.2f, 0.2f, 1}, dot);
    ui_glyphs(*bold_, icon_px, "N", north, {1, 1, 1, 1});
}

}  // namespace rr::render
