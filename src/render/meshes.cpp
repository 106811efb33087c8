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

// The parts that set the robot looks apart, on the same origin as the body.
MeshData robot_visor() {
    MeshData m;
    m.add_box({0, 1.8f, 0.245f}, {0.46f, 0.13f, 0.04f});
    return m;
}

MeshData robot_chest_light() {
    MeshData m;
    m.add_box({0, 1.28f, 0.235f}, {0.26f, 0.26f, 0.04f});
    m.add_box({0, 0.8f, 0.2f}, {0.62f, 0.08f, 0.03f});  // a belt
    return m;
}

MeshData robot_antennae() {
    MeshData m;
    for (float x : {-0.15f, 0.15f}) {
        m.add_cylinder({x, 2.12f, 0}, 0.025f, 0.28f, false, 8);
        m.add_box({x, 2.28f, 0}, {0.09f, 0.09f, 0.09f});
    }
    return m;
}

MeshData robot_crest() {
    MeshData m;
    m.add_box({0, 2.06f, 0.05f}, {0.08f, 0.16f, 0.36f});
    m.add_box({0, 2.16f, -0.05f}, {0.08f, 0.12f, 0.3f});
    m.add_box({0, 2.24f, -0.14f}, {0.08f, 0.1f, 0.16f});
    return m;
}

MeshData robot_shoulders() {
    MeshData m;
    for (float x : {-0.55f, 0.55f}) {
        m.add_box({x, 1.58f, 0}, {0.36f, 0.18f, 0.38f});
        m.add_box({x * 1.05f, 1.45f, 0}, {0.3f, 0.1f, 0.34f});
    }
    return m;
}

MeshData robot_horns() {
    MeshData m;
    for (float s : {-1.0f, 1.0f}) {
        m.add_box({s * 0.2f, 2.04f, 0}, {0.1f, 0.14f, 0.1f});
        m.add_box({s * 0.26f, 2.15f, 0}, {0.08f, 0.12f, 0.08f});
        m.add_box({s * 0.31f, 2.25f, 0}, {0.06f, 0.1f, 0.06f});
    }
    return m;
}

MeshData robot_ears() {
    MeshData m;
    m.add_cylinder({0, 1.8f, 0}, 0.13f, 0.64f, true, 16);
    m.add_cylinder({0, 1.8f, 0}, 0.07f, 0.7f, true, 12);
    return m;
}

MeshData robot_jetpack() {
    MeshData m;
    m.add_box({0, 1.22f, -0.33f}, {0.52f, 0.56f, 0.22f});
    for (float x : {-0.15f, 0.15f}) m.add_cylinder({x, 0.86f, -0.36f}, 0.09f, 0.24f, false, 12);
    for (float x : {-0.34f, 0.34f}) m.add_box({x, 1.3f, -0.36f}, {0.12f, 0.5f, 0.08f});  // fins
    return m;
}

MeshData robot_halo() {
    MeshData m;
    m.add_cylinder({0, 2.2f, 0}, 0.34f, 0.04f, false, 24);
    return m;
}

MeshData robot_spikes() {
    MeshData m;
    for (float x : {-0.16f, 0.0f, 0.16f})
        m.add_box({x, 2.06f + (x == 0.0f ? 0.06f : 0.0f), 0}, {0.08f, 0.16f + (x == 0.0f ? 0.12f : 0.0f), 0.08f});
    return m;
}

MeshData robot_boots() {
    MeshData m;
    for (float x : {-0.19f, 0.19f}) m.add_box({x, 0.09f, 0.05f}, {0.32f, 0.18f, 0.46f});
    return m;
}

// The trucks of the showroom: a cab, a frame and six wheels, about 2.4 m by 6.4 m, and the
// parts each kind carries on it.
MeshData truck() {
    MeshData m;
    m.add_box({0, 0.85f, 0}, {2.3f, 0.35f, 6.2f});     // frame
    m.add_box({0, 1.75f, 2.15f}, {2.3f, 1.5f, 1.9f});  // cab
    return m;
}

MeshData truck_wheels() {
    MeshData m;
    m.add_box({0, 0.95f, 3.15f}, {2.34f, 0.35f, 0.12f});  // bumper
    for (float x : {-0.95f, 0.95f})
        for (float z : {2.1f, -1.3f, -2.5f}) m.add_cylinder({x, 0.5f, z}, 0.5f, 0.4f, true, 20);
    return m;
}

MeshData truck_glass() {
    MeshData m;
    m.add_box({0, 2.0f, 3.11f}, {2.0f, 0.7f, 0.04f});
    for (float x : {-1.16f, 1.16f}) m.add_box({x, 2.0f, 2.3f}, {0.04f, 0.6f, 1.0f});
    return m;
}

MeshData truck_ladder() {
    MeshData m;
    m.add_box({0, 1.3f, -0.9f}, {2.2f, 0.6f, 4.0f});  // locker
    for (float x : {-0.45f, 0.45f}) m.add_box({x, 1.95f, -0.6f}, {0.1f, 0.12f, 5.4f});
    for (int i = 0; i < 9; ++i)
        m.add_box({0, 1.95f, -3.1f + 0.6f * static_cast<float>(i)}, {0.9f, 0.08f, 0.08f});
    return m;
}

MeshData truck_tank() {
    MeshData m;
    m.add_box({0, 1.1f, -0.9f}, {2.0f, 0.2f, 3.8f});
    m.add_box({0, 1.9f, -0.9f}, {2.1f, 1.4f, 4.0f});                     // the water tank
    m.add_cylinder({0, 1.5f, -3.05f}, 0.5f, 1.8f, true, 20);             // hose reel
    m.add_cylinder({0, 2.75f, 0.4f}, 0.18f, 0.3f, false, 12);            // monitor's base
    m.add_box({0, 2.95f, 0.75f}, {0.14f, 0.14f, 0.8f});                  // its nozzle
    return m;
}

MeshData truck_tow_arm() {
    MeshData m;
    m.add_box({0, 1.2f, -0.8f}, {2.2f, 0.4f, 3.6f});  // flat bed
    m.add_box({0, 2.0f, 0.6f}, {0.4f, 1.6f, 0.4f});   // mast
    m.add_box({0, 2.7f, -1.2f}, {0.3f, 0.3f, 3.6f});  // boom
    m.add_box({0, 2.0f, -3.0f}, {0.06f, 1.4f, 0.06f});  // cable
    m.add_box({0, 1.25f, -3.0f}, {0.3f, 0.2f, 0.2f});  // hook
    return m;
}

MeshData truck_box() {
    MeshData m;
    m.add_box({0, 2.05f, -0.9f}, {2.3f, 2.1f, 4.2f});
    return m;
}

MeshData truck_stripe() {
    MeshData m;
    m.add_box({0, 1.75f, -0.9f}, {2.34f, 0.35f, 4.24f});
    m.add_box({0, 3.12f, 0.4f}, {0.35f, 0.12f, 0.9f});  // cross on the roof
    m.add_box({0, 3.12f, 0.4f}, {0.9f, 0.12f, 0.35f});
    return m;
}

MeshData truck_light_bar() {
    MeshData m;
    m.add_box({0, 2.6f, 2.2f}, {1.6f, 0.16f, 0.3f});
    return m;
}

MeshData monster_truck() {
    MeshData m;
    m.add_box({0, 2.1f, 0}, {2.2f, 0.7f, 4.6f});      // body
    m.add_box({0, 2.8f, -0.2f}, {2.0f, 0.7f, 2.2f});  // cabin
    return m;
}

MeshData monster_wheels() {
    MeshData m;
    m.add_box({0, 1.4f, 0}, {1.0f, 0.5f, 3.6f});  // frame
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.6f, 1.6f}) m.add_cylinder({x, 1.0f, z}, 1.0f, 0.9f, true, 24);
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
        {"RobotVisor", robot_visor},
        {"RobotChestLight", robot_chest_light},
        {"RobotAntennae", robot_antennae},
        {"RobotCrest", robot_crest},
        {"RobotShoulders", robot_shoulders},
        {"RobotHorns", robot_horns},
        {"RobotEars", robot_ears},
        {"RobotJetpack", robot_jetpack},
        {"RobotHalo", robot_halo},
        {"RobotSpikes", robot_spikes},
        {"RobotBoots", robot_boots},
        {"Truck", truck},
        {"TruckWheels", truck_wheels},
        {"TruckGlass", truck_glass},
        {"MonsterWheels", monster_wheels},
        {"TruckLadder", truck_ladder},
        {"TruckTank", truck_tank},
        {"TruckTowArm", truck_tow_arm},
        {"TruckBox", truck_box},
        {"TruckStripe", truck_stripe},
        {"TruckLightBar", truck_light_bar},
        {"MonsterTruck", monster_truck},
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
