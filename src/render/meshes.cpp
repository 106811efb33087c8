#include "render/meshes.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace rr::render {

void MeshData::add_box(glm::vec3 centre, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes, so that u x v = n.
    struct Face {
        glm::vec3 n, u, v;
    };
    static constexpr std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            const float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
            const float sv = (k >= 2) ? 1.0f : -1.0f;
            const glm::vec3 p = centre + h * (f.n + su * f.u + sv * f.v);
            vertices.push_back({p, f.n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f}});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
}

void MeshData::add_cylinder(glm::vec3 centre, float radius, float length, bool along_x,
                            int segments) {
    segments = std::max(segments, 3);
    // Built upright, then turned onto x when asked: (x, y, z) -> (y, -x, z).
    auto place = [&](glm::vec3 p) { return centre + (along_x ? glm::vec3(p.y, -p.x, p.z) : p); };
    const float half = length * 0.5f;
    auto ring = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(std::cos(a), 0.0f, -std::sin(a));
    };
    // Side.
    const auto side = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 d = ring(i);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back({place(d * radius + glm::vec3(0, -half, 0)), place(d) - centre, {u, 0}});
        vertices.push_back({place(d * radius + glm::vec3(0, half, 0)), place(d) - centre, {u, 1}});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = side + static_cast<std::uint32_t>(2 * i);
        for (std::uint32_t k : {0u, 2u, 3u, 0u, 3u, 1u}) indices.push_back(a + k);
    }
    // Caps: a fan each.
    for (float s : {1.0f, -1.0f}) {
        const glm::vec3 n = place(glm::vec3(0, s, 0)) - centre;
        const auto mid = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({place(glm::vec3(0, s * half, 0)), n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 d = ring(i);
            vertices.push_back({place(d * radius + glm::vec3(0, s * half, 0)),
                                n,
                                {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f}});
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = mid + 1 + static_cast<std::uint32_t>(i);
            if (s > 0)
                for (std::uint32_t k : {mid, a, a + 1}) indices.push_back(k);
            else
                for (std::uint32_t k : {mid, a + 1, a}) indices.push_back(k);
        }
    }
}

namespace {

MeshData plain_box() {
    MeshData m;
    m.add_box({0, 0.5f, 0}, {1, 1, 1});
    return m;
}

// The robot's two parts share the body's origin: the head sits on the torso.
MeshData robot_head() {
    MeshData m;
    m.add_box({0, 1.78f, 0}, {0.5f, 0.42f, 0.46f});
    m.add_box({0, 1.78f, 0.24f}, {0.36f, 0.1f, 0.04f});  // visor
    return m;
}

MeshData robot_body() {
    MeshData m;
    m.add_box({0, 1.2f, 0}, {0.8f, 0.7f, 0.45f});                                     // chest
    m.add_box({0, 0.8f, 0}, {0.6f, 0.2f, 0.38f});                                     // waist
    for (float x : {-0.52f, 0.52f}) m.add_box({x, 1.1f, 0}, {0.22f, 0.8f, 0.24f});    // arms
    for (float x : {-0.18f, 0.18f}) m.add_box({x, 0.36f, 0}, {0.24f, 0.72f, 0.28f});  // legs
    return m;
}

// A person: legs, body, arms and head.
MeshData figure() {
    MeshData m;
    for (float x : {-0.11f, 0.11f}) m.add_box({x, 0.42f, 0}, {0.16f, 0.84f, 0.18f});
    m.add_box({0, 1.15f, 0}, {0.46f, 0.62f, 0.26f});
    for (float x : {-0.3f, 0.3f}) m.add_box({x, 1.12f, 0}, {0.12f, 0.6f, 0.14f});
    m.add_box({0, 1.6f, 0}, {0.24f, 0.26f, 0.24f});
    return m;
}

// A four-legged animal, nose to +z.
MeshData animal() {
    MeshData m;
    m.add_box({0, 0.45f, 0}, {0.34f, 0.3f, 0.8f});
    m.add_box({0, 0.66f, 0.46f}, {0.26f, 0.24f, 0.28f});
    for (float x : {-0.12f, 0.12f})
        for (float z : {-0.3f, 0.3f}) m.add_box({x, 0.15f, z}, {0.09f, 0.3f, 0.09f});
    m.add_box({0, 0.55f, -0.48f}, {0.06f, 0.06f, 0.24f});  // tail
    return m;
}

// A car: body, cabin and four wheels, about 2 m by 4.5 m.
MeshData car() {
    MeshData m;
    m.add_box({0, 0.7f, 0}, {1.9f, 0.6f, 4.4f});
    m.add_box({0, 1.25f, -0.3f}, {1.7f, 0.55f, 2.2f});
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.4f, 1.4f}) m.add_cylinder({x, 0.36f, z}, 0.36f, 0.3f, true);
    return m;
}

// The town's ground: one large square, its texture repeated every 10 m.
MeshData ground() {
    constexpr float half = 1000.0f, tile = 10.0f;
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    m.vertices = {
        {{-half, 0, -half}, up, {0, 0}},
        {{half, 0, -half}, up, {2 * half / tile, 0}},
        {{half, 0, half}, up, {2 * half / tile, 2 * half / tile}},
        {{-half, 0, half}, up, {0, 2 * half / tile}},
    };
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// A trigger's zone: a flat pad on the ground and a low see-through wall round it, in a
// unit square that the draw list stretches to the trigger's box.
MeshData trigger_zone() {
    MeshData m;
    m.add_box({0, 0.01f, 0}, {1, 0.02f, 1});
    m.add_box({0, 0.15f, 0.49f}, {1, 0.3f, 0.02f});
    m.add_box({0, 0.15f, -0.49f}, {1, 0.3f, 0.02f});
    m.add_box({0.49f, 0.15f, 0}, {0.02f, 0.3f, 1});
    m.add_box({-0.49f, 0.15f, 0}, {0.02f, 0.3f, 1});
    return m;
}

// A coin standing on its edge at waist height.
MeshData coin() {
    MeshData m;
    m.add_cylinder({0, 1.0f, 0}, 0.4f, 0.08f, true, 20);
    return m;
}

MeshData building() {
    MeshData m;
    m.add_box({0, 4.0f, 0}, {10, 8, 10});
    return m;
}

}  // namespace

const std::vector<MeshShape>& mesh_shapes() {
    static const std::vector<MeshShape> shapes = {
        {"Box", plain_box},  {"RobotHead", robot_head}, {"RobotBody", robot_body},
        {"Figure", figure},  {"Animal", animal},        {"RescueCar", car},
        {"TrafficCar", car}, {"Ground", ground},        {"TriggerZone", trigger_zone, true},
        {"Coin", coin},      {"Building", building},
    };
    return shapes;
}

int mesh_id(std::string_view name) {
    const auto& shapes = mesh_shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name == name) return static_cast<int>(i);
    return 0;
}

bool is_known_mesh(std::string_view name) {
    const auto& shapes = mesh_shapes();
    return std::any_of(shapes.begin(), shapes.end(),
                       [&](const MeshShape& s) { return s.name == name; });
}

}  // namespace rr::render
