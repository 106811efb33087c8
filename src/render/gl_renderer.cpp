#include "render/gl_renderer.hpp"

#include "engine/ui/icons.hpp"
#include "engine/ui/ui.hpp"
#include "render/meshes.hpp"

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
uniform mat4 model;
uniform mat4 view_projection;
uniform mat3 normal_matrix;
out vec3 world_normal;
out vec2 texture_uv;
out vec3 world_position;
void main() {
    vec4 world = model * vec4(position, 1.0);
    world_normal = normal_matrix * normal;
    texture_uv = uv;
    world_position = world.xyz;
    gl_Position = view_projection * world;
}
)";

const char* kWorldFragment = R"(#version 330 core
in vec3 world_normal;
in vec2 texture_uv;
in vec3 world_position;
uniform sampler2D picture;
uniform vec4 colour;
uniform vec3 eye;
uniform vec3 sun;
uniform vec3 sky;
out vec4 result;
void main() {
    vec4 base = texture(picture, texture_uv) * colour;
    vec3 n = normalize(world_normal);
    float lit = 0.35 + 0.65 * max(dot(n, -sun), 0.0);
    vec3 shade = base.rgb * lit;
    // Haze towards the sky's colour far away.
    float haze = clamp((length(world_position - eye) - 150.0) / 600.0, 0.0, 0.8);
    result = vec4(mix(shade, sky, haze), base.a);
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

constexpr glm::vec3 kSky{0.62f, 0.78f, 0.92f};
const glm::vec3 kSun = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));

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
}

bool GlRenderer::init(std::string& error) {
    if (!world_.build(kWorldVertex, kWorldFragment, error)) return false;
    if (!ui_.build(kUiVertex, kUiFragment, error)) return false;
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
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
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
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_world(frame, width, height);
    draw_screens(frame, width, height);
    if (++frames_drawn_ % 600 == 0) forget_dead_textures();
}

void GlRenderer::draw_world(const Frame& frame, int width, int height) {
    const CameraView& c = frame.camera;
    const glm::mat4 projection = glm::perspective(
        glm::radians(c.field_of_view), static_cast<float>(width) / static_cast<float>(height),
        c.near_clip, c.far_clip);
    const glm::mat4 view_projection = projection * view_matrix(c);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see view_matrix
    glCullFace(GL_BACK);
    glUseProgram(world_.id());
    glUniformMatrix4fv(world_.uniform("view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view_projection));
    glUniform3fv(world_.uniform("sun"), 1, glm::value_ptr(kSun));
    glUniform3fv(world_.uniform("sky"), 1, glm::value_ptr(kSky));
    glUniform3fv(world_.uniform("eye"), 1, glm::value_ptr(c.position));
    glUniform1i(world_.uniform("picture"), 0);
    glActiveTexture(GL_TEXTURE0);
    const GLint model_at = world_.uniform("model"), normal_at = world_.uniform("normal_matrix"),
                colour_at = world_.uniform("colour");

    auto draw_item = [&](const WorldItem& item) {
        const GpuMesh& m = mesh(item.mesh);
        const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(model_at, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(normal_at, 1, GL_FALSE, glm::value_ptr(normals));
        glUniform4fv(colour_at, 1, glm::value_ptr(item.colour));
        glBindTexture(GL_TEXTURE_2D, texture(item.texture));
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };

    see_through_.clear();
    glDisable(GL_BLEND);
    for (const WorldItem& item : frame.world) {
        if (item.colour.a < 0.999f)
            see_through_.push_back(&item);
        else
            draw_item(item);
    }
    // See-through shapes last, farthest first, without hiding what lies behind them.
    const glm::vec3 eye = c.position;
    auto distance = [&](const WorldItem* i) { return glm::length(glm::vec3(i->model[3]) - eye); };
    std::sort(see_through_.begin(), see_through_.end(),
              [&](const WorldItem* a, const WorldItem* b) { return distance(a) > distance(b); });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const WorldItem* item : see_through_) draw_item(*item);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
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
