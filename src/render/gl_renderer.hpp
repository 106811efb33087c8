#pragma once
// Draws a Frame with OpenGL 3.3 core into the framebuffer bound at the time: the world
// from its camera (lit shapes with their materials' colours and textures), then the
// screens' rectangles, texts and the minimap on top. Needs a current context; keeps its
// GL objects for the context it was made in.

#include "render/font.hpp"
#include "render/frame.hpp"
#include "render/gl.hpp"
#include "render/gl_program.hpp"
#include "render/meshes.hpp"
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
        Surface surface = Surface::Lit;
        glm::vec3 centre{0.0f};
        float radius = 0.0f, top = 0.0f;
    };
    struct GpuTexture {
        std::weak_ptr<const platform::Texture> source;
        GLuint id = 0;
    };
    // A 2D vertex of the screens' pass, in window pixels (y down).
    // `shape`: the point against its quad's centre and the quad's half size, and `corner`
    // the corners' radius and a ring's width, all in pixels (0, 0: a plain rectangle).
    struct UiVertex {
        glm::vec2 position, uv;
        glm::vec4 colour;
        glm::vec4 shape;
        glm::vec2 corner;
    };
    enum class UiMode { Picture = 0, Coverage = 1 };

    const GpuMesh& mesh(int id);
    GLuint texture(const std::shared_ptr<const platform::Texture>& t);
    GLuint font_texture(const Font& font, const FontAtlas& atlas);
    void forget_dead_textures();

    void draw_sky(const CameraView& camera, float aspect);
    void draw_world(const Frame& frame, int width, int height);
    // Lit shapes seen from `camera` into the current viewport: the ground after what stands
    // on it, the open sky (when asked), shadows and the see-through ones last.
    void draw_items(const WorldItem* begin, const WorldItem* end, const CameraView& camera,
                    float aspect, float time, glm::vec3 to_sun, bool open_sky);
    void draw_model(const Frame& frame, const UiItem& item, const PixelRect& r, int width,
                    int height);
    void draw_wheel(const WheelDraw& wheel, const ScreenScale& scale);
    // A text centred at `centre` (pixels) in a box of `box`, turned by `angle` degrees
    // clockwise on the screen.
    void draw_turned_text(const std::string& text, int font_size, int face, glm::vec4 colour,
                          glm::vec2 centre, glm::vec2 box, float angle, float scale);
    void draw_screens(const Frame& frame, int width, int height);
    void draw_picture(const UiItem& item, const PixelRect& r);
    void draw_text(const UiItem& item, const PixelRect& r, float scale);
    void draw_slider(const UiItem& item, const PixelRect& r);
    void draw_minimap(const Frame& frame, const PixelRect& r, float scale);
    void draw_stick(const UiItem& item, const PixelRect& r);
    // A rounded rectangle (a disc, a pill) or its ring, in one colour.
    void ui_shape(glm::vec2 min, glm::vec2 max, glm::vec4 colour, float radius, float ring = 0);
    // One icon or line of text centred on `centre`.
    void ui_glyphs(Font& font, int pixel_size, std::string_view text, glm::vec2 centre,
                   glm::vec4 colour);
    Font& font_for(int face);

    // The screens' pass: quads batched while texture and mode stay the same.
    void ui_begin(int width, int height);
    void ui_quad(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 colour,
                 GLuint tex, UiMode mode, glm::vec2 corner = {0, 0});
    void ui_flush();
    void ui_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // A quad of any shape: corners in order top-left, top-right, bottom-right, bottom-left.
    void ui_corners(const glm::vec2 (&corners)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                    glm::vec4 colour, GLuint tex, UiMode mode);

    GlProgram world_, ui_, sky_, ground_;
    GLuint sky_vao_ = 0;
    std::vector<GLint> world_at_;  // the world's per-shape uniforms, looked up once
    std::unique_ptr<Font> font_, bold_, icons_;
    std::vector<GpuMesh> meshes_;
    std::map<const platform::Texture*, GpuTexture> textures_;
    std::map<std::pair<const Font*, int>, GLuint> font_textures_;
    GLuint white_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    std::vector<UiVertex> ui_batch_;
    GLuint ui_texture_ = 0;
    UiMode ui_mode_ = UiMode::Picture;
    std::vector<const WorldItem*> see_through_, shadows_, grounds_;
    std::uint64_t frames_drawn_ = 0;
};

}  // namespace rr::render
