#pragma once
// The shapes the world is drawn with, built from boxes, cylinders, cones and balls by our
// own code. A mesh renderer names its shape; better models can replace a builder here
// without touching the game. Shapes stand on their origin (y up) and face +z.
//
// Bodies that move (the robot, people, animals, cars) are rigs: parts that each turn
// about a joint, posed every frame by the frame copy from what the game's controllers say.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rr::render {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    // The vertex's own colour; alpha says how much the object's colour replaces it
    // (1: the object's paint, 0: this colour whatever the paint, as a hospital's cross).
    glm::vec4 paint{1, 1, 1, 1};
    float glow = 0.0f;  // 1: lights itself (a lamp, a visor), unlit and through the haze
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // What the next parts are painted with (see Vertex::paint, Vertex::glow).
    glm::vec4 paint{1, 1, 1, 1};
    float glow = 0.0f;
    MeshData& with(glm::vec4 p, float g = 0.0f) {
        paint = p;
        glow = g;
        return *this;
    }
    // Own colour, the object's paint ignored.
    MeshData& own(glm::vec3 c, float g = 0.0f) { return with({c, 0.0f}, g); }
    MeshData& painted() { return with({1, 1, 1, 1}); }

    // An axis-aligned box; each face maps the whole texture.
    void add_box(glm::vec3 centre, glm::vec3 size);
    // An upright cylinder (axis y) or one lying along x (wheels), with caps.
    void add_cylinder(glm::vec3 centre, float radius, float length, bool along_x,
                      int segments = 16);
    // An upright cone from its base circle at `base` up to its tip.
    void add_cone(glm::vec3 base, float radius, float height, int segments = 10);
    // A ball of radii `size` (x, y, z).
    void add_ball(glm::vec3 centre, glm::vec3 size, int segments = 10);
    // A flat quad facing `normal`.
    void add_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal);
    // A vertex in the current paint, its normal made unit; its index.
    std::uint32_t add_vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
    // A triangle of three vertices, wound to face the way their normals do.
    void add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

// How a shape's faces are painted besides its vertices' colours.
enum class Surface {
    Lit,       // sunlit colours and textures
    Ground,    // grass that varies across the town, over the top of the shape's flat square
    Road,      // asphalt with edge lines and a dashed centre line along its longer side
    Windows,   // walls with rows of windows by the object's size; the roof plain
    Pad,       // a glowing zone: bright rim, soft fill, a low wall of light that fades up
    Beacon,    // a column of light seen from afar
    Shadow,    // a soft dark disc on the ground
};

// How a shape meets its object's scale.
enum class Fit {
    Own,     // the scale multiplies the shape's own size
    Box,     // the shape fills the unit box the scale stretches (a place's footprint and height)
    Height,  // the shape, kept in proportion, as tall as the scale's height (trees, lamps)
};

struct MeshShape {
    std::string_view name;
    MeshData (*build)();
    // Stretched to its object's box collider (a trigger's glowing zone) instead of
    // keeping its own size.
    bool spans_box_collider = false;
    Surface surface = Surface::Lit;
    // The main colour when the object's material leaves it white, the colour no one
    // chooses on purpose.
    glm::vec3 colour{1, 1, 1};
    float shadow = 0.0f;  // the radius of the soft shadow under it, or none
    Fit fit = Fit::Own;
};

// A shape's bounds in its own space.
struct ShapeBounds {
    glm::vec3 low{0.0f}, high{0.0f};
};
const ShapeBounds& shape_bounds(int id);

// Every shape; a shape's id is its index here.
const std::vector<MeshShape>& mesh_shapes();
// The id of the shape called `name`, or the id of the plain box for a name no builder
// knows.
int mesh_id(std::string_view name);
bool is_known_mesh(std::string_view name);

// ---------------------------------------------------------------- rigs

// What a part of a rig turns with.
enum class Joint {
    Fixed,      // the body itself (it still leans with the body)
    Head,       // nods a little with the gait
    ArmLeft,    // swing about the shoulder (x axis)
    ArmRight,
    LegLeft,    // swing about the hip
    LegRight,
    FrontLeft,  // an animal's legs, diagonal pairs together
    FrontRight,
    HindLeft,
    HindRight,
    Tail,        // wags
    WheelFront,  // rolls with the speed and turns with the steering
    WheelRear,   // rolls
};

// Which of the body's colours a part wears: the object's, or for the robot its look's.
enum class RigPaint { Main, Trim, Visor };

struct RigPart {
    int mesh;
    Joint joint;
    glm::vec3 pivot;  // in the body's space
    RigPaint paint = RigPaint::Main;
};

// What a rig is: the kinds of motion the frame copy gives it.
enum class RigKind { Robot, Person, Animal, Car };

struct Rig {
    std::string_view name;  // the mesh name the game uses for the whole body
    RigKind kind;
    std::vector<RigPart> parts;
    float stride = 1.0f;       // metres per gait cycle at a walk (wheels: their radius)
    float shadow_radius = 0.5f;
};

// The rig drawn for a mesh name, or none.
const Rig* rig_for(std::string_view mesh);

// The robot's nine looks: paints and the piece that sets each apart.
struct RobotLook {
    std::string_view name;  // as the vehicle selection names it ("Steel", ...)
    glm::vec3 head, body, trim, visor;
    int feature;  // the mesh id of the look's own piece on the head or back, or -1
};
const std::vector<RobotLook>& robot_looks();
// The look whose name begins the avatar's name ("VoltAvatar"), or none.
const RobotLook* robot_look_for(std::string_view avatar);

}  // namespace rr::render
