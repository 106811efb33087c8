#pragma once
// Draws a Frame with OpenGL 3.3 core into the framebuffer bound at the time: the world
// from its camera (lit shapes with their materials' colours and textures), then the
// screens' rectangles, texts and the minimap on top. Needs a current context; keeps its
// GL objects for the context it was made in.

#include "render/backdrop.hpp"
#include "render/font.hpp"
#include "render/frame.hpp"
#include "render/gl.hpp"
#include "render/gl_program.hpp"
#include "render/meshes.hpp"
#include "render/screen_scale.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
        bool opaque = false;  // every pixel of it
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
    // The build of the screens' shaders a quad is drawn with.
    // Solid is Plain for an opaque colour: written over what lies under it, not blended.
    enum class UiShade { Plain, Picture, Coverage, RoundPlain, RoundPicture, Solid };
    static constexpr int kUiShades = 6;
    struct UiProgram {
        GlProgram program;
        GLint screen = -1, picture = -1;
        std::uint64_t pass = 0;  // the screens' pass its uniforms were set for
    };

    const GpuMesh& mesh(int id);
    // The ground's disc (see kGroundVertex), made once.
    void build_ground_disc();
    // The GL texture of a picture: for the world repeated with mipmaps against shimmer in
    // the distance, for the screens (`screens`) as it is, which they show near its size.
    GLuint texture(const std::shared_ptr<const platform::Texture>& t, bool screens = false);
    GLuint font_texture(const Font& font, const FontAtlas& atlas);
    void forget_dead_textures();

    // The open sky; `behind_shapes`: where the shapes drawn before it leave it room.
    void draw_sky(const CameraView& camera, float aspect, bool behind_shapes);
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
    // The screens' items [first, end), the wheel under them when they start at the bottom;
    // `first_covers`: the first hides the whole window (written, not blended, the wheel
    // left out).
    void draw_screens(const Frame& frame, int width, int height, std::size_t first,
                      std::size_t end, bool first_covers);
    // Whether a screens' item is a plain or pictured rectangle over all of the window.
    bool covers_window(const UiItem& item, int width, int height) const;
    // The last of the screens' items that hides the whole window (an opaque picture over
    // all of it), if any.
    std::optional<std::size_t> covering_screen(const Frame& frame, int width, int height);
    // The last of them over the whole window that is seen at all, if any.
    std::optional<std::size_t> see_through_screen(const Frame& frame, int width, int height) const;
    // What lies under that one (`layer`) into the window's framebuffer, from the kept
    // picture, drawn into it first when `use` says so; false when the driver would not.
    bool draw_backdrop(const Frame& frame, int width, int height, std::size_t layer,
                       Backdrop::Use use);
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
    // Flushes the batch when a quad of this picture and kind cannot join it.
    void ui_switch(GLuint tex, UiMode mode, bool rounded, float alpha);
    void ui_triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // A quad of any shape: corners in order top-left, top-right, bottom-right, bottom-left.
    void ui_corners(const glm::vec2 (&corners)[4], glm::vec2 uv_min, glm::vec2 uv_max,
                    glm::vec4 colour, GLuint tex, UiMode mode);

    // A build of the world's shaders for one surface, with or without a picture, and its
    // uniforms looked up once.
    struct WorldProgram {
        GlProgram program;
        GLint model = -1, view_projection = -1, normal_matrix = -1, colour = -1, scale = -1,
              top_height = -1, eye = -1, to_sun = -1, sunlight = -1, sky_light = -1,
              ground_light = -1, horizon = -1, fog_density = -1, time = -1, picture = -1;
        std::uint64_t pass = 0;  // the pass its shared uniforms were last set for
    };
    static constexpr int kSurfaces = 7;  // of enum Surface
    std::array<WorldProgram, kSurfaces * 2> world_;  // [surface * 2 + textured]
    std::uint64_t passes_ = 0;                       // calls of draw_items so far
    std::array<UiProgram, kUiShades> ui_;
    std::uint64_t ui_passes_ = 0;
    glm::vec2 ui_screen_{0.0f};
    GlProgram sky_, ground_;
    GLuint sky_vao_ = 0;
    GpuMesh ground_disc_;
    std::unique_ptr<Font> font_, bold_, icons_;
    std::vector<GpuMesh> meshes_;
    std::map<std::pair<const platform::Texture*, bool>, GpuTexture> textures_;
    std::map<std::pair<const Font*, int>, GLuint> font_textures_;
    GLuint white_ = 0;
    GLuint ui_vao_ = 0, ui_vbo_ = 0;
    std::vector<UiVertex> ui_batch_;
    GLuint ui_texture_ = 0;
    UiShade ui_shade_ = UiShade::Plain;
    using Placed = std::pair<float, const WorldItem*>;  // a shape and its distance
    std::vector<Placed> opaque_, see_through_;
    std::vector<const WorldItem*> shadows_, grounds_;
    std::uint64_t frames_drawn_ = 0;
    Backdrop backdrop_;
    // Texts as laid out in their boxes, by font, wanted size, box and text; looked up by a
    // view of the text, so that a text seen before costs no copy.
    struct TextSpot {
        const Font* font;
        int wanted;
        float width, height;
        std::string_view text;
        bool operator==(const TextSpot&) const = default;
    };
    struct TextKey {
        const Font* font;
        int wanted;
        float width, height;
        std::string text;
        TextSpot spot() const { return {font, wanted, width, height, text}; }
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextSpot& k) const {
            std::size_t h = std::hash<std::string_view>()(k.text);
            for (std::size_t part : {std::hash<const void*>()(k.font), std::hash<int>()(k.wanted),
                                     std::hash<float>()(k.width), std::hash<float>()(k.height)})
                h = h * 1099511628211u ^ part;
            return h;
        }
        std::size_t operator()(const TextKey& k) const { return (*this)(k.spot()); }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return spot(a) == spot(b); }
        static TextSpot spot(const TextSpot& s) { return s; }
        static TextSpot spot(const TextKey& k) { return k.spot(); }
    };
    struct LaidText {
        int pixel_size = 0;  // 0: not laid out yet
        bool fits = true;
        std::vector<GlyphQuad> quads;
    };
    static constexpr std::size_t kLaidTexts = 512;
    std::unordered_map<TextKey, LaidText, TextKeyHash, TextKeyEqual> laid_text_;
};

}  // namespace rr::render
