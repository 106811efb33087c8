#include "render/gl_renderer.hpp"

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
uniform vec2 screen;
out vec2 texture_uv;
out vec4 tint;
void main() {
    texture_uv = uv;
    tint = colour;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 330 core
in vec2 texture_uv;
in vec4 tint;
uniform sampler2D picture;
uniform int mode;
out vec4 result;
void main() {
    vec4 t = texture(picture, texture_uv);
    result = mode == 1 ? vec4(tint.rgb, tint.a * t.r) : t * tint;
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

GLuint GlRenderer::font_texture(const FontAtlas& atlas) {
    GLuint& id = font_textures_[atlas.pixel_size()];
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
    draw_items(frame.world.data(), frame.world.data() + frame.world.size(), frame.camera,
               static_cast<float>(width) / static_cast<float>(height), kSun);
}

void GlRenderer::draw_items(const WorldItem* begin, const WorldItem* end, const CameraView& c,
                            float aspect, glm::vec3 sun) {
    const glm::mat4 projection =
        glm::perspective(glm::radians(c.field_of_view), aspect, c.near_clip, c.far_clip);
    const glm::mat4 view_projection = projection * view_matrix(c);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see view_matrix
    glCullFace(GL_BACK);
    glUseProgram(world_.id());
    glUniformMatrix4fv(world_.uniform("view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view_projection));
    glUniform3fv(world_.uniform("sun"), 1, glm::value_ptr(sun));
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
    for (const WorldItem* item = begin; item != end; ++item) {
        if (item->colour.a < 0.999f)
            see_through_.push_back(item);
        else
            draw_item(*item);
    }
    // See-through shapes last, farthest first, without hiding what lies behind them.
    auto distance = [&](const WorldItem* i) {
        return glm::length(glm::vec3(i->model[3]) - c.position);
    };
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
    draw_items(first, first + item.model_count, item.model_camera,
               static_cast<float>(w) / static_cast<float>(h),
               // A shop's lamp: from over the viewer's shoulder.
               glm::normalize(item.model_camera.rotation * glm::vec3(0.35f, -0.6f, 0.7f)));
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
                         glm::vec4 colour, GLuint tex, UiMode mode) {
    if (tex != ui_texture_ || mode != ui_mode_) {
        ui_flush();
        ui_texture_ = tex;
        ui_mode_ = mode;
    }
    const UiVertex a{min, uv_min, colour}, b{{max.x, min.y}, {uv_max.x, uv_min.y}, colour},
        c{max, uv_max, colour}, d{{min.x, max.y}, {uv_min.x, uv_max.y}, colour};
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
                draw_minimap(frame, r);
                break;
            case UiItem::Kind::Model:
                draw_model(frame, item, r, width, height);
                break;
        }
    }
    ui_flush();
}

void GlRenderer::draw_picture(const UiItem& item, const PixelRect& r) {
    if (item.colour.a <= 0.0f || item.fill <= 0.0f) return;
    // Filled from the left: the rectangle and the picture cut at the same fraction.
    const float f = std::min(item.fill, 1.0f);
    const glm::vec2 max(r.min.x + (r.max.x - r.min.x) * f, r.max.y);
    const glm::vec2 uv_max(item.uv.x + (item.uv.z - item.uv.x) * f, item.uv.w);
    ui_quad(r.min, max, {item.uv.x, item.uv.y}, uv_max, item.colour, texture(item.texture),
            UiMode::Picture);
}

void GlRenderer::draw_text(const UiItem& item, const PixelRect& r, float scale) {
    if (item.text.empty() || item.colour.a <= 0.0f) return;
    const FontAtlas& atlas =
        font_->at_size(static_cast<int>(std::lround(static_cast<float>(item.font_size) * scale)));
    const GLuint tex = font_texture(atlas);
    TextBox box{r.max.x - r.min.x, r.max.y - r.min.y};
    const std::vector<GlyphQuad> quads = font_->layout(atlas, item.text, box);
    // A soft shadow keeps a text readable over the world and over pale faces alike.
    const float drop = std::max(1.0f, static_cast<float>(atlas.pixel_size()) / 16.0f);
    const glm::vec4 shadow{0, 0, 0, 0.6f * item.colour.a};
    for (const glm::vec2 offset : {glm::vec2(drop, drop), glm::vec2(0, 0)})
        for (const GlyphQuad& q : quads)
            ui_quad(r.min + offset + glm::vec2(q.x0, q.y0), r.min + offset + glm::vec2(q.x1, q.y1),
                    {q.s0, q.t0}, {q.s1, q.t1}, offset.x > 0 ? shadow : item.colour, tex,
                    UiMode::Coverage);
}

void GlRenderer::draw_turned_text(const std::string& text, int font_size, glm::vec4 colour,
                                  glm::vec2 centre, glm::vec2 box, float angle, float scale) {
    if (text.empty() || colour.a <= 0.0f) return;
    int pixels = static_cast<int>(std::lround(static_cast<float>(font_size) * scale));
    // A word wider than its place is drawn smaller rather than over its neighbours.
    const float wide = font_->measure(font_->at_size(pixels), text);
    if (wide > box.x && wide > 0)
        pixels = std::max(8, static_cast<int>(static_cast<float>(pixels) * box.x / wide));
    const FontAtlas& atlas = font_->at_size(pixels);
    const GLuint tex = font_texture(atlas);
    TextBox fit{0, box.y};
    const std::vector<GlyphQuad> quads = font_->layout(atlas, text, fit);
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
            draw_turned_text(l.text, l.font_size, l.colour, at, size, angle, scale.text_scale());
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
    // A bar: the track, and the value filled from the left.
    const float f = std::clamp(item.fill, 0.0f, 1.0f);
    ui_quad(r.min, r.max, {0, 0}, {1, 1}, {0.08f, 0.1f, 0.12f, 0.7f}, white_, UiMode::Picture);
    const glm::vec2 inset(2, 2);
    const glm::vec2 max(r.min.x + inset.x + (r.max.x - r.min.x - 2 * inset.x) * f,
                        r.max.y - inset.y);
    if (f > 0)
        ui_quad(r.min + inset, max, {0, 0}, {1, 1}, {0.3f, 0.85f, 0.35f, 1}, white_,
                UiMode::Picture);
}

void GlRenderer::draw_minimap(const Frame& frame, const PixelRect& r) {
    if (!frame.minimap_shown) return;
    ui_quad(r.min, r.max, {0, 0}, {1, 1}, {0.1f, 0.12f, 0.15f, 0.75f}, white_, UiMode::Picture);
    const glm::vec2 centre = (r.min + r.max) * 0.5f;
    const glm::vec2 half = (r.max - r.min) * 0.5f;
    const float dot = std::max(3.0f, std::min(half.x, half.y) * 0.08f);
    for (const MinimapDot& d : frame.minimap) {
        // North (+z) is up on the map.
        const glm::vec2 at = centre + glm::vec2(d.offset.x, -d.offset.y) * half;
        ui_quad(at - dot, at + dot, {0, 0}, {1, 1}, d.colour, white_, UiMode::Picture);
    }
    ui_quad(centre - dot * 0.7f, centre + dot * 0.7f, {0, 0}, {1, 1}, {1, 1, 1, 1}, white_,
            UiMode::Picture);
}

}  // namespace rr::render
