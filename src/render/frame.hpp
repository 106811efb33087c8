#pragma once
// One frame's picture as data: what the camera sees and what the screens show, copied
// from the runtime on the game thread so that another thread can draw it while the game
// goes on.

#include "engine/assets.hpp"
#include "engine/ui/ui_layout.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
}

namespace rr::render {

struct CameraView {
    glm::vec3 position{0, 30, -40};
    glm::quat rotation{1, 0, 0, 0};  // looks along its +z
    float field_of_view = 60.0f;     // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    bool operator==(const CameraView&) const = default;
};

struct WorldItem {
    int mesh = 0;  // an id of mesh_shapes()
    glm::mat4 model{1.0f};
    glm::vec4 colour{1, 1, 1, 1};
    // Textures are not changed once made (a new picture is a new texture), so the
    // drawing thread may read one while the game holds it.
    std::shared_ptr<const platform::Texture> texture;
    bool operator==(const WorldItem&) const = default;
};

struct MinimapDot {
    glm::vec2 offset;  // from the map's centre, in map ranges: -1..1 is the map's edge
    glm::vec4 colour;
    char32_t icon = 0;  // the marker's icon (engine/ui/icons.hpp), 0: a plain dot
    bool operator==(const MinimapDot&) const = default;
};

// The icon a minimap marker of this label shows (the robot, the car, a victim, a zone,
// the finish), 0 for a plain dot.
char32_t marker_icon(const std::string& label);

// One thing the screens draw, in drawing order, on the reference screen.
struct UiItem {
    enum class Kind { Picture, Text, Slider, Minimap, Stick, Model };
    Kind kind = Kind::Picture;
    platform::ScreenRect rect;
    glm::vec4 colour{1, 1, 1, 1};
    // Pictures: the texture (none: a plain rectangle in the colour), the part of it shown
    // (0..1, top-left and bottom-right) and how much of it is filled, from the left.
    std::shared_ptr<const platform::Texture> texture;
    glm::vec4 uv{0, 0, 1, 1};
    float fill = 1.0f;  // also a slider's value, as a fraction of its range
    std::string text;
    int font_size = 24;
    int face = 0;  // a platform::Text::Face
    float corner_radius = 0;
    float ring = 0;
    // Controls: the face of a button or touch control that takes taps; what is drawn
    // inside one names it in `control` (its face's index in the list, -1: none). A stick
    // draws its knob at `knob` (-1..1, y up); a held or disabled control shows it.
    bool takes_taps = false;
    int control = -1;
    bool held = false;
    bool disabled = false;
    glm::vec2 knob{0.0f};
    // Models: the items of Frame::model_items drawn in the rectangle, from this camera.
    CameraView model_camera;
    std::size_t model_first = 0, model_count = 0;
    bool operator==(const UiItem&) const = default;
};

// A picture or a text laid on a wheel's face, turned with it.
struct WheelLabel {
    glm::vec2 centre;  // on the reference screen, y up
    float angle = 0;   // its up, degrees anticlockwise from the screen's up
    glm::vec2 size;    // reference pixels
    glm::vec4 colour{1, 1, 1, 1};
    std::shared_ptr<const platform::Texture> texture;  // a picture's
    glm::vec4 uv{0, 0, 1, 1};
    std::string text;  // a text's
    int font_size = 24;
    int face = 0;  // a platform::Text::Face
    bool operator==(const WheelLabel&) const = default;
};

// A prize wheel's face as the screen shows it now, below the screens.
struct WheelDraw {
    bool shown = false;
    glm::vec2 centre{0};  // on the reference screen, y up
    float radius = 0;     // reference pixels
    float angle = 0;      // the face's turn, degrees anticlockwise
    glm::vec4 rim_colour{0, 0, 0, 1}, pointer_colour{1, 0, 0, 1};
    struct Sector {
        std::vector<glm::vec2> outline;  // on the reference screen, as turned now
        glm::vec4 colour;
        bool lit = false;  // under a pointer as the face rests after a turn
        std::size_t labels_begin = 0, labels_end = 0;  // its share of `labels`
        bool operator==(const Sector&) const = default;
        // Degrees between its outline's first point on the rim and its last, about
        // `centre`; 0 without an outline of three points.
        float span(glm::vec2 centre) const;
    };
    std::vector<Sector> sectors;  // in the order of the face's children
    std::vector<WheelLabel> labels;
    std::vector<float> pointers;  // directions from the centre, degrees anticlockwise from +x
    bool operator==(const WheelDraw&) const = default;

    // The sector drawn in direction `degrees` near the rim, or -1.
    int sector_at(float degrees) const;
};

struct Frame {
    std::uint64_t number = 0;  // the engine's frame count
    float time = 0.0f;         // game seconds, for what glows and pulses
    CameraView camera;
    std::vector<WorldItem> world;
    bool minimap_shown = false;
    std::vector<MinimapDot> minimap;
    std::vector<UiItem> ui;
    std::size_t ui_count = 0;  // items of `ui` in use; the rest keep their storage
    std::vector<WorldItem> model_items;  // what the screens' model views show
    WheelDraw wheel;
};

// Fills `out` from the loaded scenes (reusing its storage). Bodies are posed from what
// their controllers say (a walk, a run, a flight, wheels rolling and steering), coins turn,
// shadows lie under bodies, and a beacon stands over every place the minimap marks unless
// the level sets its own objective markers. Game thread only: it keeps how far each
// body's gait and wheels have come between calls.
void capture_frame(const platform::Engine& engine, Frame& out);

// The view the screen shows: the enabled Camera on an active object with the highest
// depth; without one, a view from behind and above the minimap's followed object (or
// the town's centre).
CameraView choose_camera(const platform::Engine& engine);

}  // namespace rr::render
