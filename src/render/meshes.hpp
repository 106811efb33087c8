#pragma once
// The shapes the world is drawn with, built from boxes and cylinders. A mesh renderer
// names its shape; better models can replace a builder here without touching the game.
// Shapes stand on their origin (y up) and face +z.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace rr::render {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

    // An axis-aligned box; each face maps the whole texture.
    void add_box(glm::vec3 centre, glm::vec3 size);
    // An upright cylinder (axis y) or one lying along x (wheels), with caps.
    void add_cylinder(glm::vec3 centre, float radius, float length, bool along_x,
                      int segments = 16);
};

struct MeshShape {
    std::string_view name;
    MeshData (*build)();
    // Stretched to its object's box collider (a trigger's glowing zone) instead of
    // keeping its own size.
    bool spans_box_collider = false;
};

// Every shape; a shape's id is its index here.
const std::vector<MeshShape>& mesh_shapes();
// The id of the shape called `name`, or the id of the plain box for a name no builder
// knows.
int mesh_id(std::string_view name);
bool is_known_mesh(std::string_view name);

}  // namespace rr::render
