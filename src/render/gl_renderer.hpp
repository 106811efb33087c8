#pragma once
// Draws a Frame with OpenGL 3.3 core into the framebuffer bound at the time: the world
// from its camera (lit shapes with their materials' colours and textures), then the
// screens' rectangles, texts and the minimap on top. Needs a current context; keeps its
// GL objects for the context it was made in.

#include "render/font.hpp"
#include "render/frame.hpp"
#include "render/gl.hpp"
#include "render/gl_program.hpp"
#include "render/screen_scale.hpp"

#include <glm/vec2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rr::render {

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and loads the font; false with the reason when it cannot.
    bool init(std::string& error);
    void draw(const Frame& frame, int width, int height);

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const platform::Texture> source;
        GLuint id = 0;
    };
    // A 2D vertex of the screens' pass, in window pixels (y down).
    struct UiVertex {
        glm::vec2 position, uv;
        glm::vec4 colour;
    };
    enum class UiMode { Picture = 0, Coverage = 1 };

    const GpuMesh& mesh(int id);
    GLuint texture(const std::shared_ptr<const platform::Texture>& t);
    GLuint font_texture(const FontAtlas& atlas);
    void forget_dead_textures();

    void draw_world(const Frame& frame, int width, int height);
    // Lit shapes seen from `camera` into the current viewport, the see-through ones last.
    void draw_items(const WorldItem* begin, const WorldItem* end, const CameraView& camera,
                    float aspect, glm::vec3 sun);
    void draw_model(const Frame& frame, const UiItem& item, const PixelRect& r, int width,
                    int height);
    void draw_wheel(const WheelDraw& wheel, const ScreenScale& scale);
    // A text centred at `centre` (pixels) in a box of `box`, turned by `angle` degrees
    // clockwise on the screen.
    void draw_turned_text(const std::string& text, int font_size, glm::vec4 colour,
                          glm::vec2 centre, glm::vec2 box, float angle, float scale);
    void draw_screens(const Frame& frame, int width, int height);
    void draw_picture(const UiItem& item, const PixelRect& r);
    void draw_text(const UiItem& item, const PixelRect& r, float scale);
    void draw_slider(const UiItem& item, const PixelRect& r);
    void draw_minimap(const Frame& frame, const PixelRect& r);

    // The screens' pass: quads batched while texture and mode stay the same.
    void ui_begin(int width, int height);
    void ui_quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 colour,
                 GLuint tex, UiMode mode);
    void ui_flush();
    void ui_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // A quad of any shape: corners in order top-left, top-right, bottom-right, bottom-left.
    void ui_corners(const glm::vec2 (&corners)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                    glm::vec4 colour, GLuint tex, UiMode mode);

    GlProgram world_, ui_;
    std::unique_ptr<Font> font_;
    std::vector<GpuMesh> meshes_;
    std::map<const platform::Texture*, GpuTexture> textures_;
    std::map<int, GLuint> font_textures_;
    GLuint white_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    std::vector<UiVertex> ui_batch_;
    GLuint ui_texture_ = 0;
    UiMode ui_mode_ = UiMode::Picture;
    std::vector<const WorldItem*> see_through_;
    std::uint64_t frames_drawn_ = 0;
};

}  // namespace rr::render
