#include "render/gl_renderer.hpp"

#include "engine/ui/icons.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rr::render {

namespace {

const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 paint;
layout(location = 4) in float glow;
uniform mat4 model;
uniform mat4 view_projection;
uniform mat3 normal_matrix;
uniform vec3 scale;
uniform int surface;
uniform float time;
out vec3 world_normal;
out vec2 texture_uv;
out vec3 world_position;
out vec3 local_metres;
out vec3 local_normal;
out vec4 vertex_paint;
out float vertex_glow;
void main() {
    vec3 p = position;
    // The beacon's arrow bobs over its column.
    if (surface == 5 && uv.y < 0.0) p.y += sin(time * 3.0) * 0.4;
    vec4 world = model * vec4(p, 1.0);
    world_normal = normal_matrix * normal;
    texture_uv = uv;
    world_position = world.xyz;
    local_metres = p * scale;
    local_normal = normal;
    vertex_paint = paint;
    vertex_glow = glow;
    gl_Position = view_projection * world;
}
)";

const char* kWorldFragment = R"(#version 330 core
in vec3 world_normal;
in vec2 texture_uv;
in vec3 world_position;
in vec3 local_metres;
in vec3 local_normal;
in vec4 vertex_paint;
in float vertex_glow;
uniform sampler2D picture;
uniform vec4 colour;
uniform vec3 eye;
uniform vec3 to_sun;
uniform vec3 sunlight;
uniform vec3 sky_light;
uniform vec3 ground_light;
uniform vec3 horizon;
uniform float fog_density;
uniform vec3 scale;
uniform int surface;
uniform float time;
uniform float top_height;
uniform bool textured;
out vec4 result;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

vec3 lit(vec3 base, vec3 n) {
    float sun = max(dot(n, to_sun), 0.0);
    vec3 ambient = mix(ground_light, sky_light, n.y * 0.5 + 0.5);
    return base * (ambient + sunlight * sun);
}

void main() {
    // Most shapes wear no picture: the sampling is left out for them.
    vec4 main_colour = textured ? texture(picture, texture_uv) * colour : colour;
    vec3 base = mix(vertex_paint.rgb, main_colour.rgb, vertex_paint.a);
    float alpha = mix(1.0, main_colour.a, vertex_paint.a);
    vec3 n = normalize(world_normal);
    float glow = vertex_glow;
    float haze_scale = 1.0;
    bool top = local_normal.y > 0.5;

    if (surface == 2 && top) {
        bool along_x = scale.x >= scale.z;
        float along = along_x ? local_metres.x : local_metres.z;
        float across = abs(along_x ? local_metres.z : local_metres.x);
        float half_width = 0.5 * (along_x ? scale.z : scale.x);
        base *= 0.94 + 0.06 * hash(floor(world_position.xz * 2.0));
        float edge = half_width - across;
        if (edge > 0.25 && edge < 0.4) base = vec3(0.9);
        if (half_width > 2.5 && across < 0.09 && fract(along / 6.0) < 0.5) base = vec3(0.95, 0.85, 0.3);
    } else if (surface == 3 && vertex_paint.a > 0.5) {
        if (top) {
            base *= 0.55;
        } else {
            // Rows of windows: floors of 3.2 m, a window every 3 m, none in the parapet.
            float u = abs(local_normal.x) > 0.5 ? local_metres.z : local_metres.x;
            float v = local_metres.y;
            vec2 cell = vec2(floor(u / 3.0), floor(v / 3.2));
            vec2 f = vec2(fract(u / 3.0), fract(v / 3.2));
            float height = top_height;
            if (f.x > 0.22 && f.x < 0.78 && f.y > 0.3 && f.y < 0.82 && v < height - 0.8 && v > 1.0) {
                float h = hash(cell + floor(local_normal.xz * 7.0));
                vec3 glass = mix(vec3(0.16, 0.24, 0.34), vec3(0.45, 0.6, 0.75), f.y);
                base = h > 0.8 ? vec3(1.0, 0.85, 0.55) : glass;
                glow = h > 0.8 ? 0.6 : 0.25;
            }
        }
    } else if (surface == 4) {
        // A glowing zone: a bright rim, a soft fill with rings running in, a fading wall.
        if (top) {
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
        haze_scale = 0.5;
    } else if (surface == 5) {
        float pulse = 0.85 + 0.15 * sin(time * 4.0);
        alpha = texture_uv.y < 0.0 ? 0.95 : clamp((1.0 - texture_uv.y) * 0.7, 0.0, 1.0) * pulse;
        // Close by it gives way to the place it marks.
        alpha *= smoothstep(12.0, 40.0, length(world_position.xz - eye.xz));
        base = main_colour.rgb;
        glow = 1.0;
        haze_scale = 0.25;
    } else if (surface == 6) {
        float r = length(texture_uv - 0.5) * 2.0;
        result = vec4(0.0, 0.0, 0.0, colour.a * (1.0 - smoothstep(0.3, 1.0, r)));
        return;
    }

    vec3 shade = mix(lit(base, n), base, glow);
    // Haze towards the horizon's colour far away.
    float d = length(world_position - eye) * fog_density;
    float haze = (1.0 - exp(-d * d)) * haze_scale;
    result = vec4(mix(shade, horizon, haze), alpha);
}
)";

// The ground, most of the picture: grass in patches, lit from straight above, in the haze.
// A program of its own keeps the many pixels it covers cheap.
const char* kGroundVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 model;
uniform mat4 view_projection;
out vec3 world_position;
void main() {
    vec4 world = model * vec4(position, 1.0);
    world_position = world.xyz;
    gl_Position = view_projection * world;
}
)";

const char* kGroundFragment = R"(#version 330 core
in vec3 world_position;
uniform vec3 grass;
uniform vec3 eye;
uniform vec3 horizon;
uniform float fog_density;
out vec4 result;
void main() {
    vec2 w = world_position.xz;
    float patches = sin(w.x * 0.071) * sin(w.y * 0.063);
    float d = length(world_position - eye) * fog_density;
    result = vec4(mix(grass * (0.94 + 0.07 * patches), horizon, 1.0 - exp(-d * d)), 1.0);
}
)";

// The sky: a gradient from the horizon up, and the sun's glow.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 ahead;
uniform vec3 right;
uniform vec3 up;
out vec3 ray;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    ray = ahead + corner.x * right + corner.y * up;
    gl_Position = vec4(corner, 1.0, 1.0);  // on the far plane, behind everything
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 ray;
uniform vec3 horizon;
uniform vec3 zenith;
uniform vec3 to_sun;
out vec4 result;
void main() {
    vec3 d = normalize(ray);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(horizon, zenith, sqrt(up));
    if (d.y < 0.0) sky = horizon * (1.0 + d.y * 0.25);
    float sun = max(dot(d, to_sun), 0.0);
    sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 2.0 + pow(sun, 12.0) * 0.25);
    result = vec4(sky, 1.0);
}
)";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
layout(location = 3) in vec4 shape;
layout(location = 4) in vec2 corner;
uniform vec2 screen;
out vec2 texture_uv;
out vec4 tint;
out vec4 box;
out vec2 round_ring;
void main() {
    texture_uv = uv;
    tint = colour;
    box = shape;
    round_ring = corner;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 texture_uv;
in vec4 tint;
in vec4 box;
in vec2 round_ring;
uniform sampler2D picture;
uniform int mode;
out vec4 result;
void main() {
    vec4 t = texture(picture, texture_uv);
    result = mode == 1 ? vec4(tint.rgb, tint.a * t.r) : t * tint;
    if (round_ring.x > 0.0 || round_ring.y > 0.0) {
        // The distance to the rounded box's edge, negative inside, smoothed over a pixel.
        float r = min(round_ring.x, min(box.z, box.w));
        vec2 q = abs(box.xy) - box.zw + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float inside = clamp(0.5 - d, 0.0, 1.0);
        if (round_ring.y > 0.0) inside *= clamp(0.5 + d + round_ring.y, 0.0, 1.0);
        result.a *= inside;
    }
}
)";

// The light of a fair afternoon: the sun high in the south-west, a blue sky over a pale
// horizon, the grass's green bounced up from below.
constexpr glm::vec3 kHorizon{0.78f, 0.86f, 0.93f}, kZenith{0.3f, 0.52f, 0.85f},
    kSunlight{0.95f, 0.9f, 0.8f}, kSkyLight{0.42f, 0.48f, 0.58f}, kGroundLight{0.3f, 0.3f, 0.24f};
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
constexpr float kFogDensity = 1.0f / 320.0f;
constexpr glm::vec3 kGrass{0.36f, 0.56f, 0.27f};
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
}

bool GlRenderer::init(std::string& error) {
    if (!world_.build(kWorldVertex, kWorldFragment, error)) return false;
    if (!ui_.build(kUiVertex, kUiFragment, error)) return false;
    if (!sky_.build(kSkyVertex, kSkyFragment, error)) return false;
    if (!ground_.build(kGroundVertex, kGroundFragment, error)) return false;
    glGenVertexArrays(1, &sky_vao_);
    for (const char* name : {"model", "view_projection", "normal_matrix", "colour", "scale",
                             "surface", "top_height", "textured"})
        world_at_.push_back(world_.uniform(name));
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

GLuint GlRenderer::texture(const std::shared_ptr<const platform::Texture>& t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() <
            static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
        return white_;
    GpuTexture& slot = textures_[t.get()];
    // A texture freed and another made at the same address is a new picture.
    if (slot.id && slot.source.lock() != t) {
        glDeleteTextures(1, &slot.id);
        slot.id = 0;
    }
    if (!slot.id) {
        slot.id = make_texture(t->width, t->height, GL_RGBA, t->rgba.data(), true);
        slot.source = t;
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
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_world(frame, width, height);
    draw_screens(frame, width, height);
    if (++frames_drawn_ % 600 == 0) forget_dead_textures();
}

void GlRenderer::draw_sky(const CameraView& c, float aspect) {
    const float t = std::tan(glm::radians(c.field_of_view) * 0.5f);
    const glm::vec3 ahead = c.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = c.rotation * glm::vec3(1, 0, 0) * t * aspect;
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0) * t;
    // Drawn after the solid world, where the depth test leaves it only the open sky.
    glEnable(GL_DEPTH_TEST);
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
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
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

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see view_matrix
    glCullFace(GL_BACK);
    glUseProgram(world_.id());
    glUniformMatrix4fv(world_at_[1], 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(world_.uniform("to_sun"), 1, glm::value_ptr(to_sun));
    glUniform3fv(world_.uniform("sunlight"), 1, glm::value_ptr(kSunlight));
    glUniform3fv(world_.uniform("sky_light"), 1, glm::value_ptr(kSkyLight));
    glUniform3fv(world_.uniform("ground_light"), 1, glm::value_ptr(kGroundLight));
    glUniform3fv(world_.uniform("horizon"), 1, glm::value_ptr(kHorizon));
    glUniform1f(world_.uniform("fog_density"), kFogDensity);
    glUniform1f(world_.uniform("time"), time);
    glUniform3fv(world_.uniform("eye"), 1, glm::value_ptr(eye));
    glUniform1i(world_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);

    auto draw_item = [&](const WorldItem& item) {
        const GpuMesh& m = mesh(item.mesh);
        const glm::vec3 scale(glm::length(glm::vec3(item.model[0])),
                              glm::length(glm::vec3(item.model[1])),
                              glm::length(glm::vec3(item.model[2])));
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(world_at_[0], 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(world_at_[2], 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(world_at_[3], 1, glm::value_ptr(item.colour));
        glUniform3fv(world_at_[4], 1, glm::value_ptr(scale));
        glUniform1i(world_at_[5], static_cast<int>(m.surface));
        glUniform1f(world_at_[6], m.top * scale.y);
        const GLuint picture = m.surface == Surface::Ground ? white_ : texture(item.texture);
        glUniform1i(world_at_[7], picture != white_);
        glBindTexture(GL_TEXTURE_2D, picture);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };
    auto seen = [&](const WorldItem& item, const GpuMesh& m) {
        const glm::vec3 centre(item.model * glm::vec4(m.centre, 1.0f));
        const float grow = std::max({glm::length(glm::vec3(item.model[0])),
                                     glm::length(glm::vec3(item.model[1])),
                                     glm::length(glm::vec3(item.model[2]))});
        const float r = m.radius * grow;
        if (glm::length(centre - eye) - r > seen_up_to) return false;
        for (const glm::vec4& p : sides)
            if (glm::dot(glm::vec3(p), centre) + p.w < -r) return false;
        return true;
    };

    see_through_.clear();
    shadows_.clear();
    grounds_.clear();
    glDisable(GL_BLEND);
    for (const WorldItem* at = begin; at != end; ++at) {
        const WorldItem& item = *at;
        const GpuMesh& m = mesh(item.mesh);
        if (!seen(item, m)) continue;
        if (m.surface == Surface::Ground)
            grounds_.push_back(&item);
        else if (m.surface == Surface::Shadow)
            shadows_.push_back(&item);
        else if (m.surface == Surface::Pad || m.surface == Surface::Beacon || item.colour.a < 0.999f)
            see_through_.push_back(&item);
        else {
            // Road markings lie just over the ground.
            const bool flat = m.surface == Surface::Road;
            if (flat) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -2.0f);
            }
            draw_item(item);
            if (flat) glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    // The ground after what stands on it, so that the depth test spares it what they hide.
    if (!grounds_.empty()) {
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
            glUniform3fv(ground_.uniform("grass"), 1, glm::value_ptr(grass));
            glUniformMatrix4fv(ground_.uniform("model"), 1, GL_FALSE, glm::value_ptr(item->model));
            const GpuMesh& m = mesh(item->mesh);
            glBindVertexArray(m.vao);
            glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
        }
    }
    if (open_sky) draw_sky(c, aspect);
    glUseProgram(world_.id());
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Shadows on the ground first, then what is see-through, farthest first, without
    // hiding what lies behind it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    for (const WorldItem* item : shadows_) draw_item(*item);
    glDisable(GL_POLYGON_OFFSET_FILL);
    auto distance = [&](const WorldItem* i) { return glm::length(glm::vec3(i->model[3]) - eye); };
    std::sort(see_through_.begin(), see_through_.end(),
              [&](const WorldItem* a, const WorldItem* b) { return distance(a) > distance(b); });
    glEnable(GL_POLYGON_OFFSET_FILL);
    for (const WorldItem* item : see_through_) draw_item(*item);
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
    glClear(GL_DEPTH_BUFFER_BIT);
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
    glUseProgram(ui_.id());
    glUniform2f(ui_.uniform("screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    ui_batch_.clear();
    ui_texture_ = white_;
    ui_mode_ = UiMode::Picture;
}

void GlRenderer::ui_quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max,
                         glm::vec4 colour, GLuint tex, UiMode mode, glm::vec2 corner) {
    if (tex != ui_texture_ || mode != ui_mode_) {
        ui_flush();
        ui_texture_ = tex;
        ui_mode_ = mode;
    }
    const glm::vec2 half = (max - min) * 0.5f;
    auto at = [&](glm::vec2 p, glm::vec2 uv) {
        return UiVertex{p, uv, colour, {p - (min + half), half}, corner};
    };
    const UiVertex a = at(min, uv_min), b = at({max.x, min.y}, {uv_max.x, uv_min.y}),
                   c = at(max, uv_max), d = at({min.x, max.y}, {uv_min.x, uv_max.y});
    for (const UiVertex& v : {a, b, c, a, c, d}) ui_batch_.push_back(v);
}

void GlRenderer::ui_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    if (white_ != ui_texture_ || ui_mode_ != UiMode::Picture) {
        ui_flush();
        ui_texture_ = white_;
        ui_mode_ = UiMode::Picture;
    }
    for (glm::vec2 p : {a, b, c}) ui_batch_.push_back({p, {0.5f, 0.5f}, colour});
}

void GlRenderer::ui_corners(const glm::vec2 (&q)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                            glm::vec4 colour, GLuint tex, UiMode mode) {
    if (tex != ui_texture_ || mode != ui_mode_) {
        ui_flush();
        ui_texture_ = tex;
        ui_mode_ = mode;
    }
    const UiVertex a{q[0], uv_min, colour}, b{q[1], {uv_max.x, uv_min.y}, colour},
        c{q[2], uv_max, colour}, d{q[3], {uv_min.x, uv_max.y}, colour};
    for (const UiVertex& v : {a, b, c, a, c, d}) ui_batch_.push_back(v);
}

void GlRenderer::ui_flush() {
    if (ui_batch_.empty()) return;
    glUniform1i(ui_.uniform("mode"), static_cast<int>(ui_mode_));
    glBindTexture(GL_TEXTURE_2D, ui_texture_);
    glBindVertexArray(ui_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_batch_.size() * sizeof(UiVertex)),
                 ui_batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_batch_.size()));
    glBindVertexArray(0);
    ui_batch_.clear();
}

void GlRenderer::draw_screens(const Frame& frame, int width, int height) {
    ui_begin(width, height);
    const ScreenScale scale(static_cast<float>(width), static_cast<float>(height));
    if (frame.wheel.shown) draw_wheel(frame.wheel, scale);
    for (std::size_t i = 0; i < frame.ui_count && i < frame.ui.size(); ++i) {
        const UiItem& item = frame.ui[i];
        const PixelRect r = scale.to_pixels(item.rect);
        switch (item.kind) {
            case UiItem::Kind::Picture:
                draw_picture(item, r);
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
                texture(item.texture), UiMode::Picture,
                {std::max(item.corner_radius * k, 0.01f), item.ring * k});
        return;
    }
    if (item.colour.a <= 0.0f || item.fill <= 0.0f) return;
    // Filled from the left: the rectangle and the picture cut at the same fraction.
    const float f = std::min(item.fill, 1.0f);
    const glm::vec2 max(r.min.x + (r.max.x - r.min.x) * f, r.max.y);
    const glm::vec2 uv_max(item.uv.x + (item.uv.z - item.uv.x) * f, item.uv.w);
    ui_quad(r.min, max, {item.uv.x, item.uv.y}, uv_max, item.colour, texture(item.texture),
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
    bool fits = true;
    const FontAtlas& atlas =
        font.at_size(fitted_size(font, item.text, box.width, box.height, wanted, &fits));
    const GLuint tex = font_texture(font, atlas);
    // Too long even at the smallest size: it reads from its top and stops at the box's foot.
    TextBox laid = box;
    if (!fits) laid.vertical = TextBox::Align::Start;
    const std::vector<GlyphQuad> quads = font.layout(atlas, item.text, laid);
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
    constexpr int kRim = 72;
    auto around = [&](float r, int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kRim;
        return centre + r * glm::vec2(std::cos(a), std::sin(a));
    };
    // A shadow under the face, the rim, the sectors, the hub.
    for (int i = 0; i < kRim; ++i)
        ui_triangle(centre + glm::vec2(6, 8), around(radius * 1.08f, i) + glm::vec2(6, 8),
                    around(radius * 1.08f, i + 1) + glm::vec2(6, 8), {0, 0, 0, 0.35f});
    for (int i = 0; i < kRim; ++i)
        ui_triangle(centre, around(radius * 1.07f, i), around(radius * 1.07f, i + 1),
                    wheel.rim_colour);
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
        const glm::vec2 at = around(radius * 1.035f, i * kRim / 24);
        const float r = 3.5f * unit;
        for (int k = 0; k < 8; ++k) {
            const float a0 = glm::two_pi<float>() * k / 8.0f, a1 = glm::two_pi<float>() * (k + 1) / 8.0f;
            ui_triangle(at, at + r * glm::vec2(std::cos(a0), std::sin(a0)),
                        at + r * glm::vec2(std::cos(a1), std::sin(a1)), {1, 0.92f, 0.6f, 1});
        }
    }
    for (int i = 0; i < kRim; ++i)
        ui_triangle(centre, around(radius * 0.13f, i), around(radius * 0.13f, i + 1),
                    wheel.rim_colour);
    for (int i = 0; i < kRim; ++i)
        ui_triangle(centre, around(radius * 0.09f, i), around(radius * 0.09f, i + 1),
                    {0.95f, 0.8f, 0.3f, 1});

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
            ui_corners(corners, {l.uv.x, l.uv.y}, {l.uv.z, l.uv.w}, l.colour, texture(l.texture),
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
        for (int k = 0; k < 12; ++k) {
            const float b0 = glm::two_pi<float>() * k / 12.0f, b1 = glm::two_pi<float>() * (k + 1) / 12.0f;
            const float r = half * 0.45f;
            ui_triangle(base, base + r * glm::vec2(std::cos(b0), std::sin(b0)),
                        base + r * glm::vec2(std::cos(b1), std::sin(b1)), {1, 1, 1, 1});
        }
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
