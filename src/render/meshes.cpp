/*
 * Builds triangle meshes on the CPU, from boxes, cylinders, cones and balls up to whole shapes,
 * and keeps the tables that name them. A builder sets a paint and glow on its MeshData and then
 * adds primitives, which stamp that state into their vertices. mesh_shapes() lists the builders,
 * and a position in that list is the mesh id that mesh_id, shape_bounds, the rigs and the robot
 * looks rely on. Rig parts are modelled in place on the whole body, so the rigs carry pivots that
 * have to agree with the builders' numbers. The tables are static locals, filled on first use and
 * unchanged afterwards.
 */
#include "render/meshes.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace rr::render {

// Adds 24 vertices and 36 indices: four corners for each face, not eight shared ones, so that a
// face keeps its flat normal and its own 0 to 1 texture square. `size` is the full extent: centre
// (0, 0.5, 0) with size 1 spans y from 0 to 1.
void MeshData::add_box(glm::vec3 centre, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes, so that u x v = n.
    struct Face {
        glm::vec3 n, u, v;
    };
    // The cross product rule is what makes the fixed index order below face outwards. A new or
    // changed row must keep it, because boxes do not pass through add_triangle, which would mend
    // the winding.
    static constexpr std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        // Indices are absolute, so the count before this face's corners is taken first; that lets
        // primitives be appended to a mesh that already holds others.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            // Corners k = 0 to 3 come out as (-,-), (+,-), (+,+), (-,+) in u and v,
            // counter-clockwise seen from outside.
            const float su = (k == 1 || k == 2) ? 1.0f : -1.0f;
            const float sv = (k >= 2) ? 1.0f : -1.0f;
            // The product is per component, so the half size stretches the face's offset and its
            // two axes alike, whichever way the face looks.
            const glm::vec3 p = centre + h * (f.n + su * f.u + sv * f.v);
            vertices.push_back({p, f.n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f}, paint, glow});
        }
        // Two triangles that share the diagonal from corner 0 to corner 2.
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
}

// `centre` is the middle of the axis, not its foot: a post standing on the ground has its centre
// at half its length. With n segments it adds 2(n + 1) side vertices and n + 2 for each cap, so 8
// segments give 18 + 20 = 38 vertices.
void MeshData::add_cylinder(glm::vec3 centre, float radius, float length, bool along_x,
                            int segments) {
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    // Built upright, then turned onto x when asked: (x, y, z) -> (y, -x, z).
    auto place = [&](glm::vec3 p) { return centre + (along_x ? glm::vec3(p.y, -p.x, p.z) : p); };
    const float half = length * 0.5f;
    // The minus on z makes the ring run counter-clockwise seen from above; the index orders of the
    // side and the caps depend on that direction.
    auto ring = [&](int i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(std::cos(a), 0.0f, -std::sin(a));
    };
    // Side.
    const auto side = static_cast<std::uint32_t>(vertices.size());
    // One column more than there are segments: the last repeats the first position but has u = 1
    // instead of 0, so a texture does not run backwards across the closing segment.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 d = ring(i);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        // place() also moves by the centre; taking the centre off again leaves a pure turned
        // direction, which is what a normal needs.
        vertices.push_back({place(d * radius + glm::vec3(0, -half, 0)), place(d) - centre, {u, 0}, paint, glow});
        vertices.push_back({place(d * radius + glm::vec3(0, half, 0)), place(d) - centre, {u, 1}, paint, glow});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = side + static_cast<std::uint32_t>(2 * i);
        // Within a column the even vertex is the lower end and the odd one the upper, so 0, 2, 3
        // and 0, 3, 1 are the two outward-facing halves of one strip.
        for (std::uint32_t k : {0u, 2u, 3u, 0u, 3u, 1u}) indices.push_back(a + k);
    }
    // Caps: a fan each.
    for (float s : {1.0f, -1.0f}) {
        // The caps get vertices of their own, since the rim needs an axial normal here and a
        // radial one on the side.
        const glm::vec3 n = place(glm::vec3(0, s, 0)) - centre;
        const auto mid = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({place(glm::vec3(0, s * half, 0)), n, {0.5f, 0.5f}, paint, glow});
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 d = ring(i);
            // The uv maps the cap's disc into the unit square about (0.5, 0.5).
            vertices.push_back({place(d * radius + glm::vec3(0, s * half, 0)),
                                n,
                                {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f},
                                paint,
                                glow});
        }
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = mid + 1 + static_cast<std::uint32_t>(i);
            // The ring turns counter-clockwise seen from above, which suits the upper cap; the
            // lower one is seen from the other side and needs its last two indices swapped.
            // Turning onto x is a pure rotation, so the same orders hold there.
            if (s > 0)
                for (std::uint32_t k : {mid, a, a + 1}) indices.push_back(k);
            else
                for (std::uint32_t k : {mid, a + 1, a}) indices.push_back(k);
        }
    }
}

// Adds a triangle whose winding agrees with its vertices' normals, whatever order the caller
// gives. All three vertices must already be in the mesh, with normals pointing to the side that is
// to be seen.
void MeshData::add_triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(vertices[b].position - vertices[a].position,
                                      vertices[c].position - vertices[a].position);
    const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    // A face normal against the summed vertex normals means the order is reversed, and swapping
    // two corners turns it round. A dot product of exactly zero, as for a triangle without area,
    // leaves the order alone.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    for (std::uint32_t i : {a, b, c}) indices.push_back(i);
}

// Stamps the paint and glow in force at this moment, so a later change of paint leaves the vertex
// as it is. Gives back the index to pass to add_triangle.
std::uint32_t MeshData::add_vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    // Callers may pass normals of any length, but not zero: normalising that gives no valid
    // direction.
    vertices.push_back({p, glm::normalize(n), uv, paint, glow});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Takes the corners in order round the edge, clockwise or not: the normal decides which side faces
// out. The quad has one visible winding, so a sheet seen from both sides needs a second quad. The
// corners get uvs (0,0), (1,0), (1,1), (0,1).
void MeshData::add_quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const std::uint32_t i = add_vertex(a, normal, {0, 0}), j = add_vertex(b, normal, {1, 0}),
                        k = add_vertex(c, normal, {1, 1}), l = add_vertex(d, normal, {0, 1});
    // Split along the diagonal a to c; corners that do not lie in one plane would fold there.
    add_triangle(i, j, k);
    add_triangle(i, k, l);
}

// `base` is the middle of the base disc and the tip lies `height` above it; a negative height
// points the cone down, as the objective marker's arrow does.
void MeshData::add_cone(glm::vec3 base, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // `up` keeps the direction and `h` the length apart, because the normals need a positive
    // length and a signed vertical part.
    const float up = height >= 0 ? 1.0f : -1.0f, h = std::abs(height);
    // Takes a fraction of a step, so that the direction halfway between two base points can be
    // asked for as well.
    auto ring = [&](float i) {
        const float a = glm::two_pi<float>() * i / static_cast<float>(segments);
        return glm::vec3(std::cos(a), 0.0f, -std::sin(a));
    };
    const glm::vec3 tip = base + glm::vec3(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const auto fi = static_cast<float>(i);
        const glm::vec3 d0 = ring(fi), d1 = ring(fi + 1), dm = ring(fi + 0.5f);
        // The slope's normal is (h outwards, radius along the axis). For radius 3 and height 4
        // that is (4, 3), square to the slope (-3, 4).
        const std::uint32_t a = add_vertex(base + d0 * radius, d0 * h + glm::vec3(0, up * radius, 0),
                                           {fi / static_cast<float>(segments), 0});
        const std::uint32_t b =
            add_vertex(base + d1 * radius, d1 * h + glm::vec3(0, up * radius, 0),
                       {(fi + 1) / static_cast<float>(segments), 0});
        // A tip vertex for each segment, with the normal of the segment's middle: a single shared
        // tip could hold just one direction and would shade the slopes wrongly.
        const std::uint32_t t = add_vertex(tip, dm * h + glm::vec3(0, up * radius, 0),
                                           {(fi + 0.5f) / static_cast<float>(segments), 0});
        add_triangle(a, b, t);
    }
    // The base looks away from the tip, so it turns up when the cone points down.
    const glm::vec3 down(0, -up, 0);
    const std::uint32_t mid = add_vertex(base, down, {0.5f, 0.5f});
    // The rim is added again for the base: its vertices need the flat normal, not the slope's.
    for (int i = 0; i < segments; ++i) {
        const auto fi = static_cast<float>(i);
        const std::uint32_t a = add_vertex(base + ring(fi) * radius, down, {0, 0});
        const std::uint32_t b = add_vertex(base + ring(fi + 1) * radius, down, {1, 0});
        add_triangle(mid, a, b);
    }
}

void MeshData::add_ball(glm::vec3 centre, glm::vec3 size, int segments) {
    segments = std::max(segments, 4);
    // Half as many rows as segments keeps the patches about square on a round ball; with three
    // rows at least there are two rings between the poles.
    const int rows = std::max(segments / 2, 3);
    // Row 0 is the top pole and row `rows` the bottom one; column `segments` falls on column 0
    // again.
    auto unit = [&](int row, int i) {
        const float lat = glm::pi<float>() * static_cast<float>(row) / static_cast<float>(rows);
        const float lon =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
    };
    auto vertex = [&](int row, int i) {
        const glm::vec3 u = unit(row, i);
        // On a stretched ball the normal is not the direction from the centre: dividing by the
        // half-axes gives the true one, flatter where the ball is flatter.
        return add_vertex(centre + u * size, u / size,
                          {static_cast<float>(i) / static_cast<float>(segments),
                           static_cast<float>(row) / static_cast<float>(rows)});
    };
    // Read before the rings go in, so that at() can count from the first ring's first vertex.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    // Rings 1 .. rows-1, each with segments + 1 vertices; the poles apart.
    for (int row = 1; row < rows; ++row)
        for (int i = 0; i <= segments; ++i) vertex(row, i);
    // Holds because the rings are stored row after row from `first`. With 8 segments a ring takes
    // 9 vertices, so row 2, column 3 is first + 12.
    const auto at = [&](int row, int i) {
        return first + static_cast<std::uint32_t>((row - 1) * (segments + 1) + i);
    };
    // Joins neighbouring rings only; 8 segments make 4 rows and 3 rings, hence 2 bands.
    for (int row = 1; row + 1 < rows; ++row)
        for (int i = 0; i < segments; ++i) {
            add_triangle(at(row, i), at(row + 1, i), at(row + 1, i + 1));
            add_triangle(at(row, i), at(row + 1, i + 1), at(row, i + 1));
        }
    // Each segment has its own pole vertices, so that each fan triangle keeps its column's u. They
    // are added after the rings, which leaves at() valid, and add_triangle settles the winding of
    // both caps.
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t top = vertex(0, i), bottom = vertex(rows, i);
        add_triangle(top, at(1, i), at(1, i + 1));
        add_triangle(bottom, at(rows - 1, i + 1), at(rows - 1, i));
    }
}

namespace {

// Colours of the pieces that keep their own.
constexpr glm::vec3 kDark{0.12f, 0.12f, 0.14f}, kTyre{0.08f, 0.08f, 0.09f},
    kMetal{0.62f, 0.64f, 0.68f}, kSkin{0.93f, 0.74f, 0.6f}, kHair{0.3f, 0.2f, 0.12f},
    kTrousers{0.2f, 0.25f, 0.4f}, kGlass{0.18f, 0.26f, 0.36f}, kRed{0.85f, 0.1f, 0.1f},
    kWhite{0.95f, 0.95f, 0.95f}, kBark{0.4f, 0.27f, 0.16f}, kLampLight{1.0f, 0.92f, 0.65f},
    kRock{0.58f, 0.53f, 0.46f};

// Stands on y = 0 and is 1 on every side, so scaling by a size gives a box of that size resting on
// its origin. Both "Box" and "Building" use it.
MeshData plain_box() {
    MeshData m;
    m.add_box({0, 0.5f, 0}, {1, 1, 1});
    return m;
}

// ---------------------------------------------------------------- the robot
// About 2 m tall, its joints where a person's are. The head and the body are the game's
// two pieces; both lean with the body's pose.

constexpr float kShoulderY = 1.48f, kShoulderX = 0.5f, kHipY = 0.66f, kHipX = 0.17f;

// The visor is left out, because the rig adds it as a part with a paint of its own; robot_head
// puts one in for the shape in one piece.
void robot_head_into(MeshData& m) {
    m.painted().add_box({0, 1.8f, 0}, {0.5f, 0.42f, 0.46f});
    m.own(kDark).add_box({0, 1.58f, 0}, {0.2f, 0.08f, 0.2f});  // neck
    m.own(kDark).add_box({0, 1.8f, 0.235f}, {0.42f, 0.16f, 0.02f});  // visor's frame
}
// White at full glow. Its front is at z = 0.26, ahead of the frame's 0.245, so it shows through;
// robot_head repeats the same box and the two should stay alike.
void robot_visor_into(MeshData& m) {
    m.with({1, 1, 1, 1}, 1.0f).add_box({0, 1.8f, 0.25f}, {0.36f, 0.1f, 0.02f});
}
// The layers overlap so that no gap shows: the chest plate reaches z = 0.26 over a chest ending at
// 0.225, and the pack at the back bites 0.005 into it.
void robot_torso_into(MeshData& m) {
    m.painted().add_box({0, 1.2f, 0}, {0.8f, 0.62f, 0.45f});           // chest
    m.painted().add_box({0, 1.2f, 0.24f}, {0.5f, 0.36f, 0.04f});       // chest plate
    m.own(kDark).add_box({0, 0.84f, 0}, {0.52f, 0.2f, 0.34f});          // waist
    m.painted().add_box({0, 0.7f, 0}, {0.6f, 0.16f, 0.4f});            // hips
    m.own(kMetal).add_box({0, 1.22f, -0.3f}, {0.5f, 0.5f, 0.16f});      // jet pack
    // The two glowing nozzles touch the underside of the pack, both at y = 0.97.
    m.own({0.3f, 0.8f, 1.0f}, 1.0f).add_box({-0.15f, 0.95f, -0.3f}, {0.1f, 0.04f, 0.1f});
    m.own({0.3f, 0.8f, 1.0f}, 1.0f).add_box({0.15f, 0.95f, -0.3f}, {0.1f, 0.04f, 0.1f});
}
// Side is -1 for the arm at -x and 1 for the one at +x. It is a template argument, not a
// parameter, so that each arm is a plain function that one<> and the shape table can take.
template <int Side>
void robot_arm_into(MeshData& m) {
    // The arm is modelled where it hangs on the body, not about its joint; make_rigs gives the
    // shoulder as the pivot from the same constants, so both follow a change to them.
    const float x = Side * kShoulderX;
    m.own(kDark).add_ball({x, kShoulderY - 0.02f, 0}, {0.14f, 0.14f, 0.14f}, 8);
    m.painted().add_box({x, 1.24f, 0}, {0.2f, 0.42f, 0.22f});
    m.own(kDark).add_box({x, 1.0f, 0}, {0.16f, 0.08f, 0.18f});  // elbow
    m.painted().add_box({x, 0.84f, 0}, {0.19f, 0.28f, 0.21f});
    m.own(kDark).add_box({x, 0.64f, 0}, {0.16f, 0.12f, 0.16f});  // hand
}
// The legs follow the arms' scheme, with the hip constants for their place and pivot.
template <int Side>
void robot_leg_into(MeshData& m) {
    const float x = Side * kHipX;
    m.painted().add_box({x, 0.46f, 0}, {0.24f, 0.36f, 0.28f});
    m.own(kDark).add_box({x, 0.26f, 0}, {0.2f, 0.06f, 0.24f});  // knee
    m.painted().add_box({x, 0.16f, 0}, {0.22f, 0.22f, 0.26f});
    // The sole lies at y = 0, and the foot is set forward, from z = -0.14 to 0.24, as the robot
    // faces +z.
    m.own(kDark).add_box({x, 0.03f, 0.05f}, {0.26f, 0.06f, 0.38f});  // foot
}

// Turns a function that adds a part into a builder that returns the part as a mesh alone. Each F
// makes its own function, so the table can hold it without any captured state.
template <void (*F)(MeshData&)>
MeshData one() {
    MeshData m;
    F(m);
    return m;
}

// The head in one piece. Its visor has a fixed colour, where the rig's separate visor part takes
// the look's.
MeshData robot_head() {
    MeshData m;
    robot_head_into(m);
    m.own({0.3f, 0.8f, 1.0f}, 1.0f).add_box({0, 1.8f, 0.25f}, {0.36f, 0.1f, 0.02f});
    return m;
}
// The body in one piece, from the same five parts the "RobotBody" rig moves one by one, so a
// change to a part shows in both.
MeshData robot_body() {
    MeshData m;
    robot_torso_into(m);
    robot_arm_into<-1>(m);
    robot_arm_into<1>(m);
    robot_leg_into<-1>(m);
    robot_leg_into<1>(m);
    return m;
}

// The looks' own pieces, on the head (trim paint, glowing tips in their own colours).
void antenna(MeshData& m) {
    // Runs from y = 1.99 to 2.25 and so starts 0.02 inside the head, whose top is at 2.01. The
    // other pieces for the top of the head are sunk into it in the same way; a taller or lower
    // head must move them all.
    m.painted().add_cylinder({0.14f, 2.12f, 0}, 0.02f, 0.26f, false, 6);
    m.own({1, 0.3f, 0.2f}, 1).add_ball({0.14f, 2.27f, 0}, {0.05f, 0.05f, 0.05f}, 6);
}
void crest(MeshData& m) {
    // Three blades from front to back, 0.14, 0.20 and 0.26 high; the middle one is also raised by
    // 0.04, so the tops come to 2.13, 2.20 and 2.19.
    for (int k = 0; k < 3; ++k)
        m.painted().add_box({0, 2.06f + 0.04f * static_cast<float>(k % 2), 0.12f - 0.14f * static_cast<float>(k)},
                            {0.06f, 0.14f + 0.06f * static_cast<float>(k), 0.12f});
}
void twin_antenna(MeshData& m) {
    // Stems and tips share the loop's x, so the pair stays mirrored.
    for (float x : {-0.18f, 0.18f}) {
        m.painted().add_cylinder({x, 2.15f, 0}, 0.02f, 0.32f, false, 6);
        m.own({0.4f, 1, 1}, 1).add_box({x, 2.32f, 0}, {0.08f, 0.05f, 0.05f});
    }
}
void crown(MeshData& m) {
    // The exact comparison with zero is sound, as x comes from the literals in this loop: the
    // middle spike is 0.26 high, the outer ones 0.16.
    for (float x : {-0.17f, 0.0f, 0.17f})
        m.own({0.85f, 0.95f, 1.0f}, 0.4f).add_cone({x, 2.0f, 0}, 0.06f, x == 0.0f ? 0.26f : 0.16f, 6);
}
void ears(MeshData& m) {
    // The discs lie along x from 0.25 to 0.31, starting right at the head's side wall.
    for (float x : {-0.28f, 0.28f}) m.painted().add_cylinder({x, 1.82f, 0}, 0.13f, 0.06f, true, 10);
}
void helm(MeshData& m) {
    // A brim wider than the head on top, then a plate over the back; the face stays open.
    m.painted().add_box({0, 2.04f, 0}, {0.6f, 0.08f, 0.54f});
    m.painted().add_box({0, 1.78f, -0.25f}, {0.56f, 0.5f, 0.06f});
}
void fin(MeshData& m) {
    // The blade ends at y = 2.2 and the glowing strip starts at 2.195, so it caps the edge without
    // a gap.
    m.painted().add_box({0, 2.1f, -0.05f}, {0.04f, 0.2f, 0.36f});
    m.own({0.9f, 0.4f, 1.0f}, 1).add_box({0, 2.21f, -0.05f}, {0.05f, 0.03f, 0.3f});
}
void horns(MeshData& m) {
    // Bases at y = 2.0, just inside the head, leave no light under the horns.
    for (float x : {-0.2f, 0.2f}) m.painted().add_cone({x, 2.0f, 0.05f}, 0.06f, 0.24f, 8);
}
void halo(MeshData& m) {
    // A ring of small glowing blocks above the head.
    for (int k = 0; k < 12; ++k) {
        // Twelve blocks, 30 degrees apart, on a circle of 0.3; they are placed round it but not
        // turned with it, so all stay square to the axes.
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 12.0f;
        m.own({1.0f, 0.85f, 0.35f}, 1).add_box({0.3f * std::cos(a), 2.22f, 0.3f * std::sin(a)},
                                              {0.12f, 0.04f, 0.12f});
    }
}

// ---------------------------------------------------------------- people

constexpr float kPersonShoulderY = 1.38f, kPersonShoulderX = 0.27f, kPersonHipY = 0.8f,
                kPersonHipX = 0.11f, kPersonNeckY = 1.45f;

// Torso, belt and trousers overlap in height (0.87, 0.83 to 0.89, up to 0.84), which hides the
// seams.
void person_torso_into(MeshData& m) {
    m.painted().add_box({0, 1.15f, 0}, {0.44f, 0.56f, 0.24f});
    m.own(kDark).add_box({0, 0.86f, 0}, {0.42f, 0.06f, 0.22f});  // belt
    m.own(kTrousers).add_box({0, 0.78f, 0}, {0.4f, 0.12f, 0.22f});
}
// Also the base of the runner's head, so both kinds of person can use the one neck pivot in
// make_rigs.
void person_head_into(MeshData& m) {
    m.own(kSkin).add_box({0, 1.47f, 0}, {0.1f, 0.06f, 0.1f});
    m.own(kSkin).add_ball({0, 1.6f, 0}, {0.13f, 0.15f, 0.14f}, 10);
    // The hair sits a little higher and further back than the head, which leaves the face and the
    // eyes at z = 0.13 uncovered.
    m.own(kHair).add_ball({0, 1.67f, -0.025f}, {0.14f, 0.1f, 0.14f}, 10);
    for (float x : {-0.05f, 0.05f}) m.own(kDark).add_box({x, 1.62f, 0.13f}, {0.03f, 0.03f, 0.02f});
}
// The sleeve's top is at 1.22 + 0.16 = 1.38, which is the shoulder height the rig turns the arm
// about; moving one without the other would make the arm swing off the body.
template <int Side>
void person_arm_into(MeshData& m) {
    const float x = Side * kPersonShoulderX;
    m.painted().add_box({x, 1.22f, 0}, {0.11f, 0.32f, 0.12f});
    m.own(kSkin).add_box({x, 0.97f, 0}, {0.09f, 0.2f, 0.1f});
    m.own(kSkin).add_box({x, 0.83f, 0}, {0.09f, 0.08f, 0.09f});
}
// The trouser leg likewise ends at 0.45 + 0.35 = 0.8, the hip height of the pivot.
template <int Side>
void person_leg_into(MeshData& m) {
    const float x = Side * kPersonHipX;
    m.own(kTrousers).add_box({x, 0.45f, 0}, {0.15f, 0.7f, 0.17f});
    m.own(kDark).add_box({x, 0.05f, 0.04f}, {0.15f, 0.1f, 0.26f});
}
// The runner: vest with a number, shorts, bare legs, white shoes, a headband.
void runner_torso_into(MeshData& m) {
    m.painted().add_box({0, 1.15f, 0}, {0.42f, 0.56f, 0.22f});
    // Layers on the chest, each a little proud of the last: the vest's front at z = 0.11, the
    // white patch at 0.125, the dark strokes at 0.132. On one plane they would flicker.
    m.own(kWhite).add_box({0, 1.15f, 0.115f}, {0.24f, 0.2f, 0.02f});
    m.own(kDark).add_box({-0.04f, 1.15f, 0.127f}, {0.03f, 0.12f, 0.01f});
    m.own(kDark).add_box({0.04f, 1.15f, 0.127f}, {0.03f, 0.12f, 0.01f});
    m.own(kDark).add_box({0, 0.8f, 0}, {0.4f, 0.16f, 0.22f});  // shorts
}
// The band is 0.29 by 0.3, wider than the head's 0.26 by 0.28, so it shows all round.
void runner_head_into(MeshData& m) {
    person_head_into(m);
    m.painted().add_box({0, 1.66f, 0}, {0.29f, 0.05f, 0.3f});  // headband
}
// A short sleeve and a long bare arm on the same shoulder constants as the other person, so that
// one set of pivots serves both.
template <int Side>
void runner_arm_into(MeshData& m) {
    const float x = Side * kPersonShoulderX;
    m.painted().add_box({x, 1.31f, 0}, {0.11f, 0.12f, 0.12f});
    m.own(kSkin).add_box({x, 1.08f, 0}, {0.09f, 0.4f, 0.1f});
    m.own(kSkin).add_box({x, 0.84f, 0}, {0.09f, 0.08f, 0.09f});
}
// Shorts, bare leg and shoe on the shared hip constants; torso and leg both carry a piece of the
// shorts, so the leg can swing without baring the join.
template <int Side>
void runner_leg_into(MeshData& m) {
    const float x = Side * kPersonHipX;
    m.own(kDark).add_box({x, 0.66f, 0}, {0.15f, 0.18f, 0.17f});
    m.own(kSkin).add_box({x, 0.34f, 0}, {0.12f, 0.46f, 0.13f});
    m.own(kWhite).add_box({x, 0.05f, 0.04f}, {0.15f, 0.1f, 0.26f});
}

// The person in one piece, from the parts the "Figure" rig moves separately.
MeshData figure() {
    MeshData m;
    person_torso_into(m);
    person_head_into(m);
    person_arm_into<-1>(m);
    person_arm_into<1>(m);
    person_leg_into<-1>(m);
    person_leg_into<1>(m);
    return m;
}
// The runner in one piece, from the parts of the "Runner" rig.
MeshData runner() {
    MeshData m;
    runner_torso_into(m);
    runner_head_into(m);
    runner_arm_into<-1>(m);
    runner_arm_into<1>(m);
    runner_leg_into<-1>(m);
    runner_leg_into<1>(m);
    return m;
}

// ---------------------------------------------------------------- animals, nose to +z

// A dog: a long body, a head with a snout and floppy ears, a collar and a tail held up.
void dog_body_into(MeshData& m) {
    // Half-axes again: 0.38 on z makes the body 0.76 m long.
    m.painted().add_ball({0, 0.5f, 0}, {0.17f, 0.16f, 0.38f}, 10);
    m.own(kRed).add_cylinder({0, 0.6f, 0.3f}, 0.1f, 0.05f, false, 10);  // collar
}
void dog_head_into(MeshData& m) {
    // The head lies up and ahead of the body, and the snout ends in a dark nose at z = 0.65.
    m.painted().add_ball({0, 0.7f, 0.4f}, {0.13f, 0.13f, 0.14f}, 10);
    m.painted().add_box({0, 0.66f, 0.55f}, {0.12f, 0.1f, 0.16f});
    m.own(kDark).add_box({0, 0.69f, 0.635f}, {0.06f, 0.05f, 0.03f});
    // One loop places ear and eye on a side; the eye sits at half the ear's distance from the
    // middle.
    for (float x : {-0.11f, 0.11f}) {
        m.own(kHair).add_box({x, 0.7f, 0.38f}, {0.04f, 0.16f, 0.09f});
        m.own(kDark).add_box({x * 0.5f, 0.75f, 0.52f}, {0.03f, 0.03f, 0.02f});
    }
}
// Side picks left (-1) or right (1), End the hind (-1) or front (1) pair.
template <int Side, int End>
void dog_leg_into(MeshData& m) {
    // These 0.09 and 0.24 are given again as leg_x and leg_z in make_rigs' dog rows; the leg's top
    // at y = 0.44 is the hip_y there. Change them together.
    const glm::vec3 at(Side * 0.09f, 0.0f, End * 0.24f);
    m.painted().add_box(at + glm::vec3(0, 0.24f, 0), {0.08f, 0.4f, 0.08f});
    m.own(kDark).add_box(at + glm::vec3(0, 0.03f, 0.02f), {0.09f, 0.06f, 0.12f});
}
void dog_tail_into(MeshData& m) {
    // Starts at y = 0.55, z = -0.4, right at the tail pivot (0.56, -0.4) of the rig.
    m.painted().add_box({0, 0.66f, -0.4f}, {0.05f, 0.22f, 0.05f});
}
// A cat: small and slim, pointed ears, green eyes, a long tail straight up.
void cat_body_into(MeshData& m) {
    // Same scheme as the dog, smaller: 0.48 m long and 0.2 m thick.
    m.painted().add_ball({0, 0.3f, 0}, {0.1f, 0.1f, 0.24f}, 10);
}
void cat_head_into(MeshData& m) {
    m.painted().add_ball({0, 0.4f, 0.27f}, {0.09f, 0.085f, 0.085f}, 10);
    // Ear and eye of a side share x; the eyes glow at 0.6 and stand at 0.8 of the ears' distance.
    for (float x : {-0.05f, 0.05f}) {
        m.painted().add_cone({x, 0.46f, 0.26f}, 0.035f, 0.08f, 6);
        m.own({0.4f, 0.9f, 0.3f}, 0.6f).add_box({x * 0.8f, 0.42f, 0.35f}, {0.025f, 0.02f, 0.02f});
    }
    m.own({0.95f, 0.6f, 0.6f}).add_box({0, 0.385f, 0.355f}, {0.025f, 0.02f, 0.02f});
}
// As for the dog, 0.05, 0.15 and the leg's top at 0.24 are repeated in the cat's row of make_rigs.
template <int Side, int End>
void cat_leg_into(MeshData& m) {
    const glm::vec3 at(Side * 0.05f, 0.0f, End * 0.15f);
    m.painted().add_box(at + glm::vec3(0, 0.12f, 0), {0.045f, 0.24f, 0.045f});
}
void cat_tail_into(MeshData& m) {
    // Reaches from y = 0.29 to 0.71; the rig turns it about 0.3, near its foot.
    m.painted().add_cylinder({0, 0.5f, -0.24f}, 0.02f, 0.42f, false, 6);
}

// All four combinations of side and end, plus body, head and tail: the same seven parts that the
// rig moves.
MeshData dog() {
    MeshData m;
    dog_body_into(m);
    dog_head_into(m);
    dog_leg_into<-1, -1>(m);
    dog_leg_into<1, -1>(m);
    dog_leg_into<-1, 1>(m);
    dog_leg_into<1, 1>(m);
    dog_tail_into(m);
    return m;
}
MeshData cat() {
    MeshData m;
    cat_body_into(m);
    cat_head_into(m);
    cat_leg_into<-1, -1>(m);
    cat_leg_into<1, -1>(m);
    cat_leg_into<-1, 1>(m);
    cat_leg_into<1, 1>(m);
    cat_tail_into(m);
    return m;
}

// ---------------------------------------------------------------- cars, about 2 m by 4.5 m

constexpr float kWheelRadius = 0.36f, kWheelX = 0.9f, kWheelZ = 1.4f;

// The car without its wheels, nose to +z. The rescue car builds on it, and the rigs take it as
// their fixed part.
void car_body_into(MeshData& m) {
    m.painted().add_box({0, 0.66f, 0}, {1.9f, 0.56f, 4.4f});
    m.painted().add_box({0, 1.17f, -0.25f}, {1.7f, 0.48f, 2.2f});
    // The panes are 0.02 thick and lie against the cabin's walls: the front one covers z = 0.85 to
    // 0.87 where the cabin ends at 0.85. Moving the cabin means moving all four.
    m.own(kGlass).add_box({0, 1.17f, 0.86f}, {1.56f, 0.38f, 0.02f});
    m.own(kGlass).add_box({0, 1.17f, -1.36f}, {1.56f, 0.36f, 0.02f});
    for (float x : {-0.86f, 0.86f}) m.own(kGlass).add_box({x, 1.17f, -0.25f}, {0.02f, 0.36f, 1.96f});
    // Front and rear lamps are centred on the body's ends at z = 2.2 and -2.2, so half of their
    // 0.02 thickness shows.
    for (float x : {-0.65f, 0.65f}) {
        m.own({1, 1, 0.85f}, 1).add_box({x, 0.74f, 2.2f}, {0.34f, 0.12f, 0.02f});
        m.own({0.9f, 0.05f, 0.05f}, 1).add_box({x, 0.74f, -2.2f}, {0.3f, 0.1f, 0.02f});
    }
    m.own(kDark).add_box({0, 0.42f, 2.2f}, {1.94f, 0.16f, 0.1f});
    m.own(kDark).add_box({0, 0.42f, -2.2f}, {1.94f, 0.16f, 0.1f});
}
// Starts from the ordinary car and lays stripes on its sides: they reach x = 0.97, the body 0.95.
void rescue_body_into(MeshData& m) {
    car_body_into(m);
    for (float x : {-0.96f, 0.96f}) m.own(kRed).add_box({x, 0.7f, 0}, {0.02f, 0.12f, 4.2f});
    m.own(kDark).add_box({0, 1.44f, -0.1f}, {1.2f, 0.06f, 0.3f});
    // The lamps start 0.01 below the top of their dark mount, red on one side and blue on the
    // other.
    m.own({1, 0.1f, 0.1f}, 1).add_box({-0.35f, 1.52f, -0.1f}, {0.45f, 0.12f, 0.24f});
    m.own({0.15f, 0.35f, 1}, 1).add_box({0.35f, 1.52f, -0.1f}, {0.45f, 0.12f, 0.24f});
}
template <int Side>
void wheel_into(MeshData& m, float z) {
    // The axle is as high as the radius, so the tyre just touches y = 0. The car rigs use the same
    // three constants for the pivot, which keeps the wheel turning about its own middle.
    const glm::vec3 c(Side * kWheelX, kWheelRadius, z);
    m.own(kTyre).add_cylinder(c, kWheelRadius, 0.3f, true, 14);
    // Outer faces lie 0.15, 0.16 and 0.17 from the wheel's middle for tyre, hub and spokes;
    // without the offsets they would share a plane.
    m.own(kMetal).add_cylinder(c + glm::vec3(Side * 0.01f, 0, 0), 0.2f, 0.3f, true, 10);
    // Spokes, so that the wheel is seen to turn.
    m.own(kDark).add_box(c + glm::vec3(Side * 0.02f, 0, 0), {0.3f, 0.36f, 0.07f});
    // The second bar, at right angles to the first, completes a cross; a plain disc would look the
    // same at any angle.
    m.own(kDark).add_box(c + glm::vec3(Side * 0.02f, 0, 0), {0.3f, 0.07f, 0.36f});
}
// Fixes the place along the car, so that what remains takes just the mesh, the signature one<>
// asks for.
template <int Side>
void wheel_front(MeshData& m) {
    wheel_into<Side>(m, kWheelZ);
}
template <int Side>
void wheel_rear(MeshData& m) {
    wheel_into<Side>(m, -kWheelZ);
}
// The car in one piece: the given body and four wheels at the very places where the rig has them.
template <void (*Body)(MeshData&)>
MeshData whole_car() {
    MeshData m;
    Body(m);
    wheel_front<-1>(m);
    wheel_front<1>(m);
    wheel_rear<-1>(m);
    wheel_rear<1>(m);
    return m;
}

// ---------------------------------------------------------------- the town

// The town's ground: one large square, its texture repeated every 10 m.
MeshData ground() {
    // The side is 2000 m, so the uv runs to 2000 / 10 = 200 repeats.
    constexpr float half = 1000.0f, tile = 10.0f;
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    const glm::vec4 p{1, 1, 1, 1};
    // Written by hand, because add_quad would give uvs from 0 to 1 and stretch one tile over the
    // whole town.
    m.vertices = {
        {{-half, 0, -half}, up, {0, 0}, p},
        {{half, 0, -half}, up, {2 * half / tile, 0}, p},
        {{half, 0, half}, up, {2 * half / tile, 2 * half / tile}, p},
        {{-half, 0, half}, up, {0, 2 * half / tile}, p},
    };
    // This order faces up: the cross product of the edges 0-2 and 0-1 points along +y. Nothing
    // corrects it here, as add_triangle is not used.
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}

// A glowing zone in a unit square: the pad and a low wall of light round it, which the
// draw list stretches to the trigger's box.
MeshData pad() {
    MeshData m;
    // A thin plate from y = 0 to 0.04; no paint is set, so pad and walls share the mesh's initial
    // one.
    m.add_box({0, 0.02f, 0}, {1, 0.04f, 1});
    // `t` is half a wall's thickness. Setting each wall's middle in by t puts its outer face
    // exactly on the square's edge at 0.5.
    constexpr float wall = 0.2f, t = 0.01f;
    m.add_box({0, wall / 2, 0.5f - t}, {1, wall, t * 2});
    m.add_box({0, wall / 2, -0.5f + t}, {1, wall, t * 2});
    // The other two walls are shorter by 4t, two thicknesses: they fit between the first pair
    // instead of crossing it, so the corners are not drawn double.
    m.add_box({0.5f - t, wall / 2, 0}, {t * 2, wall, 1 - 4 * t});
    m.add_box({-0.5f + t, wall / 2, 0}, {t * 2, wall, 1 - 4 * t});
    return m;
}

// A gold disc standing on its edge at waist height; the frame turns it.
MeshData coin() {
    MeshData m;
    // Lies along x, so that its faces look sideways. The inner disc is 0.1 thick against 0.08 and
    // thus stands 0.01 proud on both faces.
    m.painted().add_cylinder({0, 1.0f, 0}, 0.4f, 0.08f, true, 20);
    m.own({1.0f, 0.9f, 0.35f}, 0.25f).add_cylinder({0, 1.0f, 0}, 0.27f, 0.1f, true, 16);
    return m;
}

// A 1 m by 1 m strip of road, scaled to its length and width.
MeshData road() {
    MeshData m;
    // The underside is on y = 0 and the surface at 0.03, above the ground plane, so the two do not
    // flicker.
    m.add_box({0, 0.015f, 0}, {1, 0.03f, 1});
    return m;
}

// A kerb stone 1 m long (x), 0.3 m wide and 0.15 m high.
MeshData kerb() {
    MeshData m;
    // The long side lies along x; a kerb running along z has to be turned by its object.
    m.add_box({0, 0.075f, 0}, {1, 0.15f, 0.3f});
    return m;
}

// A broadleaf tree about 7 m tall.
MeshData tree() {
    MeshData m;
    // The trunk reaches y = 2.6 while the lowest crown ball begins at 2.0, which hides the trunk's
    // end.
    m.own(kBark).add_cylinder({0, 1.3f, 0}, 0.2f, 2.6f, false, 8);
    m.painted().add_ball({0, 3.6f, 0}, {1.8f, 1.6f, 1.8f}, 10);
    // Two smaller balls, off to opposite sides and higher, break the round outline of the crown.
    m.painted().add_ball({0.6f, 4.8f, 0.3f}, {1.2f, 1.2f, 1.2f}, 8);
    m.painted().add_ball({-0.7f, 4.5f, -0.4f}, {1.1f, 1.1f, 1.1f}, 8);
    return m;
}

// A street lamp 5 m tall, its lamp over the road side (+z).
MeshData lamp() {
    MeshData m;
    m.painted().add_cylinder({0, 0.2f, 0}, 0.16f, 0.4f, false, 8);
    // The post begins at half the height of the foot, y = 0.2, and ends at 5.0, inside the level
    // of the arm it carries.
    m.painted().add_cylinder({0, 2.6f, 0}, 0.07f, 4.8f, false, 8);
    m.painted().add_box({0, 4.95f, 0.5f}, {0.08f, 0.08f, 1.0f});
    m.painted().add_box({0, 4.9f, 1.0f}, {0.36f, 0.14f, 0.5f});
    // The light's underside is at 4.805, just below the housing's 4.83, so the glow can be seen
    // from the street.
    m.own(kLampLight, 1).add_box({0, 4.82f, 1.0f}, {0.3f, 0.03f, 0.44f});
    return m;
}

// A fence panel 1 m long (x), 1 m high: posts at its ends and two rails.
MeshData fence() {
    MeshData m;
    // The posts' outer faces are at exactly 0.5 and -0.5, so panels set 1 m apart join up.
    for (float x : {-0.47f, 0.47f}) m.painted().add_box({x, 0.5f, 0}, {0.06f, 1.0f, 0.06f});
    m.painted().add_box({0, 0.35f, 0}, {1.0f, 0.08f, 0.04f});
    m.painted().add_box({0, 0.8f, 0}, {1.0f, 0.08f, 0.04f});
    return m;
}

// A water tower: legs up to a tank whose flat roof, 20 m up, has a railing round it.
MeshData water_tower() {
    MeshData m;
    // Four legs from the ground to y = 14, the height at which the tank begins.
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.0f, 3.0f}) m.own(kDark).add_cylinder({x, 7, z}, 0.25f, 14, false, 8);
    // Two levels of braces, four to a level, joining the legs' middles at 3 and -3.
    for (float y : {4.5f, 9.5f}) {
        m.own(kDark).add_box({0, y, -3}, {6, 0.2f, 0.2f});
        m.own(kDark).add_box({0, y, 3}, {6, 0.2f, 0.2f});
        m.own(kDark).add_box({-3, y, 0}, {0.2f, 0.2f, 6});
        m.own(kDark).add_box({3, y, 0}, {0.2f, 0.2f, 6});
    }
    m.own(kMetal).add_box({0, 7, 3.4f}, {0.6f, 14, 0.08f});  // ladder
    // The heights stack: tank 14 to 19.8, roof plate 19.8 to 20, posts 20 to 21. The red band is
    // 0.05 wider than the tank, or it would be hidden in it.
    m.painted().add_cylinder({0, 16.9f, 0}, 4.5f, 5.8f, false, 20);
    m.own(kRed).add_cylinder({0, 17.2f, 0}, 4.55f, 0.7f, false, 20);
    m.painted().add_cylinder({0, 19.9f, 0}, 4.8f, 0.2f, false, 20);
    // Sixteen posts on a circle of 4.6, inside the roof's edge at 4.8.
    for (int k = 0; k < 16; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 16.0f;
        m.own(kDark).add_box({4.6f * std::cos(a), 20.5f, 4.6f * std::sin(a)}, {0.08f, 1.0f, 0.08f});
    }
    m.own(kDark).add_cylinder({0, 21.0f, 0}, 4.62f, 0.08f, false, 20);
    return m;
}

// An open pit of stepped rock, 50 m across, open to -z where the track goes in.
MeshData quarry() {
    MeshData m;
    m.own({0.55f, 0.5f, 0.42f}).add_box({0, 0.02f, 0}, {34, 0.04f, 34});  // gravel floor
    // Terraces of 2, 4 and 6 m, each beginning where the last ends: the inner faces lie at 17,
    // 19.7 and 22.4, one depth of 2.7 apart.
    for (int step = 0; step < 3; ++step) {
        const float in = 17.0f + 2.7f * static_cast<float>(step), h = 2.0f + 2.0f * static_cast<float>(step);
        // For the first step len is 36.7 and mid 18.35, so the side slabs cover x from 17 to 19.7.
        const float len = 2 * in + 2.7f, mid = in + 1.35f;
        // Left, right and back; no slab goes on the -z side, which leaves the way in. The back one
        // is just 2 * in wide, so it fits between the side slabs.
        m.painted().add_box({-mid, h / 2, 0}, {2.7f, h, len});
        m.painted().add_box({mid, h / 2, 0}, {2.7f, h, len});
        m.painted().add_box({0, h / 2, mid}, {2 * in, h, 2.7f});
    }
    const glm::vec3 boulders[] = {{-10, 0.6f, 8}, {8, 0.9f, 11}, {12, 0.5f, -6}, {-13, 0.7f, -9}};
    // The height b.y serves as the centre and, plus 0.3, as the half-axis, so each boulder sinks
    // 0.3 into the floor: 0.6 gives -0.3 to 1.5.
    for (glm::vec3 b : boulders) m.own(kRock).add_ball(b, {1.4f, b.y + 0.3f, 1.2f}, 8);
    // A tipper's ramp of gravel in a corner.
    m.own({0.5f, 0.45f, 0.38f}).add_cone({11, 0, 12}, 3.5f, 2.5f, 10);
    return m;
}

// A hospital 18 m wide and 9 m high, its entrance and red crosses to +z and on the roof.
MeshData hospital() {
    MeshData m;
    // The front wall is at z = 6; everything fixed to it is given with its middle a few
    // centimetres further out.
    m.painted().add_box({0, 4.5f, 0}, {18, 9, 12});
    m.own(kDark).add_box({0, 1.3f, 6.03f}, {3, 2.6f, 0.06f});  // doors
    // The canopy over the doors, and below it two posts that end inside its underside.
    m.own({0.75f, 0.75f, 0.78f}).add_box({0, 2.9f, 7.0f}, {6, 0.25f, 2.2f});
    for (float x : {-2.8f, 2.8f}) m.own({0.75f, 0.75f, 0.78f}).add_box({x, 1.4f, 7.9f}, {0.2f, 2.8f, 0.2f});
    // White board up to z = 6.07 and the cross in front of it up to 6.14; the two red bars cross
    // in the middle.
    m.own(kWhite).add_box({0, 6.4f, 6.04f}, {4.2f, 4.2f, 0.06f});
    m.own(kRed, 0.3f).add_box({0, 6.4f, 6.1f}, {3.2f, 1.0f, 0.08f});
    m.own(kRed, 0.3f).add_box({0, 6.4f, 6.1f}, {1.0f, 3.2f, 0.08f});
    // The same cross lying flat on the roof at y = 9, readable from above.
    m.own(kRed).add_box({0, 9.04f, 0}, {6, 0.08f, 2});
    m.own(kRed).add_box({0, 9.04f, 0}, {2, 0.08f, 6});
    return m;
}

// A tall beacon over the current objective: a column of light and an arrow pointing down.
MeshData objective_marker() {
    MeshData m;
    // A column of 40 m about y = 24, so it stands from 4 to 44 m.
    m.add_cylinder({0, 24, 0}, 0.45f, 40, false, 12);
    // The negative height points the cone down, from its base at 5.2 to the tip at 3.4. The loop
    // below finds the arrow by height alone, below 5.3, so the arrow must not be raised without
    // raising that bound.
    m.add_cone({0, 5.2f, 0}, 1.1f, -1.8f, 12);
    // The arrow shows solid: its uvs are pinned to the column's foot (see Surface::Beacon).
    for (Vertex& v : m.vertices)
        if (v.position.y < 5.3f) v.uv = {0, -1};
    return m;
}

// The race's finish: an arch 9 m wide and 5.5 m high, a chequered banner across it.
MeshData finish_arch() {
    MeshData m;
    // The posts begin at 4.35 from the middle, and the banner runs to 4.5, so its ends are let
    // into them.
    for (float x : {-4.6f, 4.6f}) m.painted().add_box({x, 2.75f, 0}, {0.5f, 5.5f, 0.5f});
    // 18 by 2 blocks of 0.5 m; the parity of i + j alternates the colours along both the rows and
    // the columns.
    for (int i = 0; i < 18; ++i)
        for (int j = 0; j < 2; ++j)
            m.own((i + j) % 2 ? kDark : kWhite)
                .add_box({-4.25f + 0.5f * static_cast<float>(i), 5.0f + 0.5f * static_cast<float>(j), 0},
                         {0.5f, 0.5f, 0.3f});
    return m;
}

// A soft shadow on the ground under a body, 1 m across.
MeshData shadow() {
    MeshData m;
    const glm::vec3 up(0, 1, 0);
    // At y = 0.04 it lies over the ground and over a road's surface at 0.03.
    m.add_quad({-0.5f, 0.04f, 0.5f}, {0.5f, 0.04f, 0.5f}, {0.5f, 0.04f, -0.5f},
               {-0.5f, 0.04f, -0.5f}, up);
    return m;
}

// A roof of two slopes meeting over the middle (along x), and the gables under them.
struct Roof {
    glm::vec3 tiles;
    float half_x, eave_z, eave_y, ridge_y;    // the slopes
    float wall_x, wall_z, wall_top, gable_top;  // the gables, on the walls' ends
};

// Adds the roof to a mesh that already has its walls. Slopes take the tiles' colour and gables the
// object's paint. wall_x must not be zero, because its sign gives the gables their outward normal.
void pitched_roof(MeshData& m, const Roof& r) {
    const glm::vec3 ridge_w(-r.half_x, r.ridge_y, 0), ridge_e(r.half_x, r.ridge_y, 0);
    // s picks the slope towards +z or -z; both share the ridge.
    for (float s : {1.0f, -1.0f}) {
        const glm::vec3 eave_w(-r.half_x, r.eave_y, r.eave_z * s), eave_e(r.half_x, r.eave_y, r.eave_z * s);
        // The normal swaps rise and run: with eave_z 4.5 and a rise of 3.2 it is (0, 4.5, 3.2 s),
        // square to the slope.
        m.own(r.tiles).add_quad(eave_w, eave_e, ridge_e, ridge_w,
                                glm::normalize(glm::vec3(0, r.eave_z, (r.ridge_y - r.eave_y) * s)));
    }
    for (float x : {-r.wall_x, r.wall_x}) {
        // Set apart from any add call: the three loose vertices below take their paint from the
        // mesh's current state, which the tiles have just changed.
        m.painted();
        // A triangle from wall top to gable top at the wall's end. Its top should stay a little
        // under the ridge, 8.8 against 9 for the surgery, so that it does not poke through the
        // tiles.
        const std::uint32_t a = m.add_vertex({x, r.wall_top, -r.wall_z}, {x, 0, 0}, {0, 0}),
                            b = m.add_vertex({x, r.wall_top, r.wall_z}, {x, 0, 0}, {1, 0}),
                            c = m.add_vertex({x, r.gable_top, 0}, {x, 0, 0}, {0.5f, 1});
        m.add_triangle(a, b, c);
    }
}

// A doctors' surgery: a house of two floors under a pitched roof, a brass plate and a red
// cross over its door to +z. 10 m wide, 8 m deep, 9 m to the ridge.
MeshData surgery() {
    MeshData m;
    m.painted().add_box({0, 3.0f, 0}, {10, 6, 8});
    // The eaves reach past the walls by 0.3 along x and 0.5 along z (5.3 and 4.5 against 5 and 4)
    // and start below the wall's top of 6, so no gap opens under the tiles.
    pitched_roof(m, {{0.55f, 0.22f, 0.16f}, 5.3f, 4.5f, 5.8f, 9.0f, 5.0f, 4.0f, 6.0f, 8.8f});
    m.own(kDark).add_box({0, 1.2f, 4.03f}, {1.6f, 2.4f, 0.06f});  // door
    m.own({0.85f, 0.7f, 0.3f}).add_box({1.4f, 1.5f, 4.04f}, {0.5f, 0.35f, 0.04f});
    // The board's face is at z = 4.09 and the cross's at 4.13, in front of it.
    m.own(kWhite).add_box({0, 3.6f, 4.05f}, {1.8f, 1.8f, 0.08f});
    m.own(kRed, 0.3f).add_box({0, 3.6f, 4.1f}, {1.4f, 0.45f, 0.06f});
    m.own(kRed, 0.3f).add_box({0, 3.6f, 4.1f}, {0.45f, 1.4f, 0.06f});
    return m;
}

// A clinic: one long storey, a canopy over the ambulance bay and a red cross on a sign
// above the roof, its front to +z. 16 m wide, 10 m deep.
MeshData clinic() {
    MeshData m;
    m.painted().add_box({0, 2.5f, 0}, {16, 5, 10});
    m.own(kDark).add_box({0, 1.2f, 5.03f}, {3, 2.4f, 0.06f});  // doors
    // A deep canopy from z = 5 to 8, carried at its outer edge by the two posts.
    m.own({0.75f, 0.75f, 0.78f}).add_box({0, 3.0f, 6.5f}, {7, 0.25f, 3});
    for (float x : {-3.3f, 3.3f}) m.own({0.75f, 0.75f, 0.78f}).add_box({x, 1.5f, 7.8f}, {0.2f, 3.0f, 0.2f});
    // The mast goes from the roof at 5 to 6.2 and ends behind the board, whose lower edge is at
    // 5.6.
    m.own(kMetal).add_box({0, 5.6f, 3.5f}, {0.2f, 1.2f, 0.2f});
    m.own(kWhite).add_box({0, 7.2f, 3.5f}, {3.2f, 3.2f, 0.2f});
    // The sign stands free and is seen from both sides, so each face gets a cross of its own.
    for (float z : {3.62f, 3.38f}) {
        m.own(kRed, 0.3f).add_box({0, 7.2f, z}, {2.4f, 0.75f, 0.06f});
        m.own(kRed, 0.3f).add_box({0, 7.2f, z}, {0.75f, 2.4f, 0.06f});
    }
    return m;
}

// A factory: a long hall with a saw-tooth roof of north lights, two brick chimneys and a
// loading door to +z. 30 m wide, 22 m deep, the chimneys 16 m tall.
MeshData factory() {
    MeshData m;
    m.painted().add_box({0, 4.5f, 0}, {30, 9, 22});
    // Five teeth across the hall: a sloping roof up to a glazed upright face.
    constexpr glm::vec3 kRoof{0.42f, 0.44f, 0.46f};
    // Each tooth is 6 m wide, and five of them fill the hall from x = -15 to 15.
    for (int i = 0; i < 5; ++i) {
        const float x0 = -15.0f + 6.0f * static_cast<float>(i), x1 = x0 + 6.0f;
        // Rises 2.5 m over 6 m, so (-2.5, 6, 0) is square to it.
        m.own(kRoof).add_quad({x0, 9, 11}, {x1, 11.5f, 11}, {x1, 11.5f, -11}, {x0, 9, -11},
                              glm::normalize(glm::vec3(-2.5f, 6, 0)));
        // The upright face closes the tooth at its high end and looks to +x.
        m.own(kGlass).add_quad({x1, 9, -11}, {x1, 11.5f, -11}, {x1, 11.5f, 11}, {x1, 9, 11},
                               {1, 0, 0});
        // Closes the tooth's two ends with triangles. The normal (0, 0, z) points out at either
        // end because z carries the sign, and add_triangle then picks the winding.
        for (float z : {11.0f, -11.0f}) {
            m.own(kRoof);
            const std::uint32_t a = m.add_vertex({x0, 9, z}, {0, 0, z}, {0, 0}),
                                b = m.add_vertex({x1, 9, z}, {0, 0, z}, {1, 0}),
                                c = m.add_vertex({x1, 11.5f, z}, {0, 0, z}, {1, 1});
            m.add_triangle(a, b, c);
        }
    }
    constexpr glm::vec3 kBrick{0.62f, 0.3f, 0.22f};
    for (float x : {-9.0f, -4.0f}) {
        // The stack runs from the ground up through the hall to 16 m; its cap sits on top, 0.1
        // wider all round.
        m.own(kBrick).add_cylinder({x, 8, -7}, 1.0f, 16, false, 10);
        m.own(kDark).add_cylinder({x, 16.2f, -7}, 1.1f, 0.4f, false, 10);
    }
    m.own({0.35f, 0.37f, 0.4f}).add_box({6, 2.6f, 11.03f}, {7, 5.2f, 0.06f});  // loading door
    for (int k = 0; k < 6; ++k)  // its slats
        m.own(kDark).add_box({6, 0.6f + 0.8f * static_cast<float>(k), 11.07f}, {6.8f, 0.08f, 0.04f});
    // Its middle lies 0.05 in front of the wall at z = 11, high above the loading door.
    m.own({0.95f, 0.75f, 0.1f}).add_box({-6, 7.4f, 11.05f}, {8, 1.2f, 0.08f});  // name board
    return m;
}

// A stadium: four stands of rising tiers round a pitch, floodlight masts at the corners.
// 40 m square, the stands 10 m high, the masts 14 m.
MeshData stadium() {
    MeshData m;
    // The pitch's surface is at 0.1 and the halfway line begins there, so the line is not lost in
    // the grass.
    m.own({0.3f, 0.62f, 0.28f}).add_box({0, 0.05f, 0}, {24, 0.1f, 24});  // pitch
    m.own(kWhite).add_box({0, 0.12f, 0}, {0.2f, 0.04f, 24});
    constexpr glm::vec3 kSeats[] = {{0.8f, 0.15f, 0.15f}, {0.9f, 0.9f, 0.92f}, {0.15f, 0.3f, 0.75f}};
    for (int side = 0; side < 4; ++side) {
        for (int tier = 0; tier < 4; ++tier) {
            // Tiers begin at 12, 14, 16 and 18 m from the middle and are 2.5, 5, 7.5 and 10 m
            // high, each 2 m deep; the last ends at 20, half of the 40 m square.
            const float in = 12.0f + 2.0f * static_cast<float>(tier), h = 2.5f * static_cast<float>(tier + 1);
            // The stands at z are longer by twice the depth and take the corners; those at x fit
            // between them, so the blocks do not overlap.
            const glm::vec3 size = side % 2 == 0 ? glm::vec3(2 * in + 4, h, 2) : glm::vec3(2, h, 2 * in);
            const float at = in + 1.0f;
            const glm::vec3 centre = side == 0   ? glm::vec3(0, h / 2, at)
                                     : side == 1 ? glm::vec3(at, h / 2, 0)
                                     : side == 2 ? glm::vec3(0, h / 2, -at)
                                                 : glm::vec3(-at, h / 2, 0);
            // The outermost tier shows the object's paint; the inner three go through the seat
            // colours, started one later on each side.
            if (tier == 3)
                m.painted().add_box(centre, size);
            else
                m.own(kSeats[(tier + side) % 3]).add_box(centre, size);
        }
    }
    for (float x : {-19.0f, 19.0f})
        for (float z : {-19.0f, 19.0f}) {
            // The masts stand within the outer tier, which is 10 m high, and come out above it to
            // 14 m.
            m.own(kMetal).add_cylinder({x, 7, z}, 0.3f, 14, false, 8);
            // The factor 0.97 draws the lamps slightly in from the mast towards the pitch.
            m.own(kLampLight, 1).add_box({x * 0.97f, 14.3f, z * 0.97f}, {2.2f, 1.2f, 0.4f});
        }
    return m;
}

// A clock tower on the square: a stone shaft, a clock face on each side under a copper
// spire. 6 m square, 25 m to the spire's tip.
MeshData clock_tower() {
    MeshData m;
    // Stacked without gaps: shaft to 16, ledge to 17.2, clock storey to 20.8, spire to 25.
    m.painted().add_box({0, 8, 0}, {6, 16, 6});
    m.own({0.8f, 0.76f, 0.68f}).add_box({0, 16.6f, 0}, {6.6f, 1.2f, 6.6f});
    m.painted().add_box({0, 19, 0}, {5.4f, 3.6f, 5.4f});
    // With four segments the cone is a pyramid. Its corners lie on the x and z axes, so it sits
    // turned by 45 degrees against the square storey under it.
    m.own({0.35f, 0.6f, 0.5f}).add_cone({0, 20.8f, 0}, 4.0f, 4.2f, 4);
    m.own(kDark).add_box({0, 1.4f, 3.03f}, {1.6f, 2.8f, 0.06f});  // door
    for (int side = 0; side < 4; ++side) {
        const float a = glm::half_pi<float>() * static_cast<float>(side);
        // Points out of the wall: +z, +x, -z, -x for sides 0 to 3.
        const glm::vec3 out(std::sin(a), 0, std::cos(a));
        // These serve as box sizes, which must be positive, hence the absolute values: `across`
        // runs along the wall and `thin` through it.
        const glm::vec3 across = glm::abs(glm::vec3(out.z, 0, out.x)), thin = glm::abs(out);
        // 2.7 is half the clock storey's width, so the dial's middle lies on the wall and half of
        // its 0.1 thickness shows.
        const glm::vec3 face = glm::vec3(0, 19, 0) + out * 2.7f;
        // Adding the three directions gives one size vector: for side 0 it is (2.8, 2.8, 0.1), for
        // side 1 (0.1, 2.8, 2.8).
        m.own(kWhite, 0.2f).add_box(face, across * 2.8f + glm::vec3(0, 2.8f, 0) + thin * 0.1f);
        // Ten past ten: the hour hand short and up to the left, the minute hand up.
        m.own(kDark).add_box(face + out * 0.08f + glm::vec3(0, 0.55f, 0),
                             across * 0.14f + glm::vec3(0, 1.1f, 0) + thin * 0.04f);
        // Hands lie 0.06 to 0.1 out from the wall, in front of the dial, which ends at 0.05.
        m.own(kDark).add_box(face + out * 0.08f + across * -0.35f + glm::vec3(0, 0.1f, 0),
                             across * 0.7f + glm::vec3(0, 0.14f, 0) + thin * 0.04f);
    }
    return m;
}

// ---------------------------------------------------------------- water, woods and bridges
// Water and bridges are laid flat like roads: 1 m by 1 m across (x) and along (z), scaled
// to their footprint, their heights in metres. The robot and the car pass over them.

constexpr glm::vec3 kWater{0.16f, 0.38f, 0.52f}, kRipple{0.42f, 0.62f, 0.74f},
    kBank{0.46f, 0.41f, 0.31f}, kStone{0.66f, 0.64f, 0.6f};

// Lighter streaks on a water surface, in lanes across it.
void ripples(MeshData& m, glm::vec3 colour, float y, int count, float across, float along) {
    const glm::vec3 up(0, 1, 0);
    // `across` and `along` bound the streaks' middles, not their ends. The height y must be a
    // little above the water's, or the streaks vanish in it.
    for (int i = 0; i < count; ++i) {
        // Spread over the surface by a fixed scatter, so every copy looks alike.
        const float x = across * (std::fmod(0.37f * static_cast<float>(i) + 0.11f, 1.0f) - 0.5f);
        // fmod keeps the fraction, so the middle stays within half of `along` either way: i = 0
        // gives 0.23 - 0.5 = -0.27, times the length.
        const float z = along * (std::fmod(0.61f * static_cast<float>(i) + 0.23f, 1.0f) - 0.5f);
        // Both are half sizes: streaks are 0.024 wide and 0.12, 0.2 or 0.28 long, in turn.
        const float w = 0.012f, l = 0.06f + 0.04f * static_cast<float>(i % 3);
        m.own(colour).add_quad({x - w, y, z + l}, {x + w, y, z + l}, {x + w, y, z - l},
                               {x - w, y, z - l}, up);
    }
}

// A flat sheet of water from (x0, z0) to (x1, z1) at height y.
void water_sheet(MeshData& m, glm::vec3 colour, float y, float x0, float x1, float z0, float z1) {
    // One quad facing up. Its corners' order does not matter to the winding, which the normal
    // settles.
    m.own(colour).add_quad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, {0, 1, 0});
}

// A stretch of river: the water between two low earth banks, flowing along z.
MeshData river() {
    MeshData m;
    // Runs the full length from -0.5 to 0.5, so stretches laid end to end join. The banks start at
    // the water's edge, x = 0.45, and the reeds end at the footprint's, 0.5.
    water_sheet(m, kWater, 0.03f, -0.45f, 0.45f, -0.5f, 0.5f);
    for (float s : {-1.0f, 1.0f}) {
        m.own(kBank).add_box({s * 0.465f, 0.06f, 0}, {0.03f, 0.12f, 1});
        m.own({0.36f, 0.5f, 0.26f}).add_box({s * 0.49f, 0.09f, 0}, {0.02f, 0.18f, 1});  // reeds
    }
    // 0.005 above the water; the middles stay within 0.4 of the centre line, clear of the banks.
    ripples(m, kRipple, 0.035f, 10, 0.8f, 0.9f);
    return m;
}

// A harbour basin: deep water inside stone quays, a wide paved quay along +z with
// bollards to moor to.
MeshData harbour() {
    MeshData m;
    // The sheet's bounds are the inner faces of the four quay walls below: x = ±0.48, z = -0.46
    // and 0.36. A wall that moves must take the sheet's edge with it.
    water_sheet(m, {0.12f, 0.3f, 0.45f}, 0.03f, -0.48f, 0.48f, -0.46f, 0.36f);
    m.own(kStone).add_box({0, 0.15f, 0.43f}, {1, 0.3f, 0.14f});  // the quay
    m.own(kStone).add_box({0, 0.15f, -0.48f}, {1, 0.3f, 0.04f});
    // The side walls fill exactly the gap between the front and back ones, from z = -0.46 to 0.36.
    for (float s : {-1.0f, 1.0f}) m.own(kStone).add_box({s * 0.49f, 0.15f, -0.05f}, {0.02f, 0.3f, 0.82f});
    m.own({0.9f, 0.75f, 0.1f}).add_box({0, 0.305f, 0.37f}, {1, 0.01f, 0.01f});  // its edge line
    // Seven bollards from x = -0.42 to 0.42, standing on the quay at 0.3. They look very thin here
    // because x and z are fractions of the footprint, while heights are metres.
    for (int i = 0; i < 7; ++i)
        m.own(kDark).add_box({-0.42f + 0.14f * static_cast<float>(i), 0.55f, 0.385f},
                             {0.006f, 0.5f, 0.02f});
    ripples(m, kRipple, 0.035f, 8, 0.9f, 0.7f);
    return m;
}

// Flood water spread over the streets, muddier than the river, with wreckage afloat.
MeshData flood() {
    MeshData m;
    // At 0.06 it covers the road's surface (0.03) and shadows (0.04), while kerbs of 0.15 still
    // stand out.
    water_sheet(m, {0.2f, 0.35f, 0.42f}, 0.06f, -0.5f, 0.5f, -0.5f, 0.5f);
    ripples(m, {0.4f, 0.55f, 0.6f}, 0.065f, 10, 0.9f, 0.9f);
    constexpr glm::vec3 kPlank{0.45f, 0.32f, 0.2f};
    // Only x and z are read; the height is set in the loop, where the planks span y = 0.05 to 0.13
    // and so float half sunk.
    const glm::vec3 planks[] = {{0.2f, 0, 0.3f}, {-0.3f, 0, -0.1f}, {0.35f, 0, -0.35f}, {-0.1f, 0, 0.4f}};
    for (glm::vec3 p : planks) m.own(kPlank).add_box({p.x, 0.09f, p.z}, {0.05f, 0.08f, 0.012f});
    return m;
}

// A small house up to its windows in flood water: one storey under a steep tiled roof, the
// owner's sheet hung from the chimney for help. Its door faces +z.
MeshData flood_house() {
    MeshData m;
    m.painted().add_box({0, 2.2f, 0}, {8, 4.4f, 7});
    // A band 0.03 proud of the walls all round, up to 1 m.
    m.own({0.35f, 0.36f, 0.3f}).add_box({0, 0.5f, 0}, {8.06f, 1.0f, 7.06f});  // the waterline
    // As at the surgery, the eaves overhang by 0.3 and 0.4 and lie 0.2 below the wall's top.
    pitched_roof(m, {{0.6f, 0.24f, 0.16f}, 4.3f, 3.9f, 4.2f, 7.4f, 4.0f, 3.5f, 4.4f, 7.2f});
    // Starts at 5.8, under the tiles, which are at about 6.4 there, and ends at 8.2, above the
    // ridge at 7.4.
    m.own({0.45f, 0.25f, 0.18f}).add_box({2.4f, 7.0f, -1.2f}, {0.8f, 2.4f, 0.8f});  // chimney
    // The corners as listed wind away from the given normal; add_triangle turns them, so the sheet
    // faces front and to the right.
    m.own(kWhite).add_quad({2.0f, 8.0f, -0.75f}, {2.0f, 6.4f, -0.75f}, {0.4f, 6.0f, 0.4f},
                           {0.4f, 7.6f, 0.4f}, {0.6f, 0, 0.8f});  // the sheet
    m.own(kRed).add_box({1.2f, 7.0f, -0.2f}, {0.25f, 0.9f, 0.05f});
    m.own(kDark).add_box({0, 1.1f, 3.53f}, {1.4f, 2.2f, 0.06f});  // door
    for (float x : {-2.6f, 2.6f}) m.own(kGlass).add_box({x, 2.5f, 3.53f}, {1.4f, 1.2f, 0.06f});
    return m;
}

// A pine: a straight trunk and three dark cones, narrowing upwards; about 9 m tall.
MeshData pine() {
    MeshData m;
    m.own(kBark).add_cylinder({0, 1.2f, 0}, 0.22f, 2.4f, false, 6);
    // Each cone begins below the tip of the one before, 3.6 against 5.2 and 5.6 against 6.8, so
    // the trunk does not show between them.
    m.painted().add_cone({0, 1.6f, 0}, 2.3f, 3.6f, 8);
    m.painted().add_cone({0, 3.6f, 0}, 1.8f, 3.2f, 8);
    m.painted().add_cone({0, 5.6f, 0}, 1.2f, 3.4f, 8);
    return m;
}

// A bridge along z: a deck 0.3 m up between ramps (the last eighth at each end), parapets
// with posts and stone pillars at its ends. The cracked one is the old arch bridge: a steel
// arch over each side, its halves sagging to a jagged crack across the middle, the parapet
// broken there and warning boards set out on each side of it.
void bridge_into(MeshData& m, bool cracked) {
    // Fractions of the bridge's length and width, except `deck`, which is metres: the deck lies
    // between z = -0.38 and 0.38, and the handrails run at x = ±0.44.
    constexpr float deck = 0.3f, ramp = 0.38f, side = 0.44f;
    constexpr glm::vec3 kAsphalt{0.3f, 0.3f, 0.32f}, kSteel{0.75f, 0.2f, 0.16f};
    const float sag = cracked ? 0.18f : 0.0f;
    // The deck's top, end to end, and its sides down to the water.
    auto top = [&](float z) {
        const float a = std::abs(z);
        // The ramp falls from the deck to zero at the end: z = 0.44 is halfway, at 0.15.
        if (a >= ramp) return deck * (0.5f - a) / (0.5f - ramp);
        // The sag grows evenly towards the middle. The cracked deck is at 0.3 by the ramps, 0.21
        // halfway and 0.12 at the crack; with no sag it stays level.
        return deck - sag * (1.0f - a / ramp);
    };
    // The profile is straight between these points, so one quad for each pair follows it exactly;
    // they have to include each bend in top().
    const float zs[] = {-0.5f, -ramp, -0.001f, 0.001f, ramp, 0.5f};
    for (int i = 0; i + 1 < 6; ++i) {
        if (i == 2) continue;  // the middle: whole unless cracked, drawn below
        const float z0 = zs[i], z1 = zs[i + 1];
        const float y0 = top(z0), y1 = top(z1);
        // Square to the slope (0, y1 - y0, z1 - z0), and upwards because z1 is greater than z0.
        const glm::vec3 n = glm::normalize(glm::vec3(0, z1 - z0, -(y1 - y0)));
        m.own(kAsphalt).add_quad({-0.5f, y0, z0}, {0.5f, y0, z0}, {0.5f, y1, z1}, {-0.5f, y1, z1}, n);
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 out(s, 0, 0);
            m.painted();
            // The side from the deck's edge down to y = 0, as up to two triangles with the outward
            // normal.
            const std::uint32_t a = m.add_vertex({s * 0.5f, 0, z0}, out, {0, 0}),
                                b = m.add_vertex({s * 0.5f, 0, z1}, out, {1, 0}),
                                c = m.add_vertex({s * 0.5f, y1, z1}, out, {1, 1});
            // At the bridge's ends the deck meets the ground and one of the two triangles has no
            // area. The first is left out when the far end is at zero, the second when the near
            // end is.
            if (y1 > 0.0f) m.add_triangle(a, b, c);
            if (y0 > 0.0f) m.add_triangle(a, c, m.add_vertex({s * 0.5f, y0, z0}, out, {0, 1}));
        }
    }
    if (!cracked) {
        // Closes the narrow strip that the loop skipped.
        m.own(kAsphalt).add_quad({-0.5f, deck, -0.001f}, {0.5f, deck, -0.001f},
                                 {0.5f, deck, 0.001f}, {-0.5f, deck, 0.001f}, {0, 1, 0});
    } else {
        // The crack: a jagged dark band across the deck, wider in the middle.
        const glm::vec3 up(0, 1, 0);
        // 0.01 above the lowest point of the deck, so that the band lies on the asphalt.
        const float y = top(0.0f) + 0.01f;
        constexpr int kTeeth = 8;
        m.own({0.05f, 0.05f, 0.05f});
        for (int i = 0; i < kTeeth; ++i) {
            const float x0 = -0.5f + static_cast<float>(i) / kTeeth, x1 = x0 + 1.0f / kTeeth;
            // Half the band's width: 0.014 in the middle, falling to 0.004 at the deck's edges.
            const float w0 = 0.004f + 0.01f * (1.0f - std::abs(x0) * 2.0f);
            const float w1 = 0.004f + 0.01f * (1.0f - std::abs(x1) * 2.0f);
            // The zigzag is unbroken because each tooth ends at the negated shift, which is where
            // the next one, of the other parity, begins: -0.008, 0.008, -0.008.
            const float shift0 = (i % 2 ? 0.008f : -0.008f), shift1 = -shift0;
            m.add_quad({x0, y, shift0 - w0}, {x1, y, shift1 - w1}, {x1, y, shift1 + w1},
                       {x0, y, shift0 + w0}, up);
        }
        // Red and white boards on each side of it, a gap left between them to walk.
        for (float z : {-0.05f, 0.05f})
            for (float x : {-0.3f, 0.3f}) {
                // Boards cover x from 0.15 to 0.45 on either side, which leaves 0.3 of the width
                // open in the middle. Their heights start from top(z), so they stand on the sunken
                // deck.
                m.own(kRed, 0.2f).add_box({x, top(z) + 0.6f, z}, {0.3f, 0.25f, 0.003f});
                m.own(kWhite).add_box({x, top(z) + 0.3f, z}, {0.02f, 0.6f, 0.003f});
            }
    }
    // Parapets: a handrail on posts each side, broken at a crack.
    const float rail_top = 1.2f;
    for (float s : {-1.0f, 1.0f}) {
        // Six posts at equal steps from ramp to ramp, z = -0.38, -0.228, -0.076 and their mirror
        // images. Adding half the post's height to top(z) puts its foot on the deck, sagging or
        // not.
        for (int k = 0; k < 6; ++k) {
            const float z = -ramp + 2.0f * ramp * static_cast<float>(k) / 5.0f;
            m.painted().add_box({s * side, top(z) + rail_top / 2, z}, {0.015f, rail_top, 0.004f});
        }
        // One straight length of rail: a narrow top strip and an outer face 0.12 high. It joins
        // its two ends by a line, so a length must not span a bend of the deck.
        auto rail = [&](float z0, float z1) {
            const float y0 = top(z0) + rail_top, y1 = top(z1) + rail_top;
            const glm::vec3 n(0, 1, 0);
            m.painted().add_quad({s * side - 0.012f, y0, z0}, {s * side + 0.012f, y0, z0},
                                 {s * side + 0.012f, y1, z1}, {s * side - 0.012f, y1, z1}, n);
            m.painted().add_quad({s * (side + 0.012f), y0 - 0.12f, z0}, {s * (side + 0.012f), y1 - 0.12f, z1},
                                 {s * (side + 0.012f), y1, z1}, {s * (side + 0.012f), y0, z0}, {s, 0, 0});
        };
        if (cracked) {
            // Two lengths with a gap from -0.02 to 0.03 at the crack; each lies on one straight
            // half of the sagging deck.
            rail(-ramp, -0.02f);
            rail(0.03f, ramp);
        } else {
            // The whole deck is level between the ramps, so a single length is enough.
            rail(-ramp, ramp);
        }
        // Stone pillars where the deck leaves the ramps.
        for (float z : {-ramp, ramp})
            m.own(kStone).add_box({s * 0.47f, 0.75f, z}, {0.06f, 1.5f, 0.012f});
        // The old bridge's steel arch: a row of beams rising from the pillars to 8 m over
        // the middle.
        constexpr int kBeams = 6;
        // No beams at all for the whole bridge; the cracked one gets six on each side.
        for (int k = 0; k < (cracked ? kBeams : 0); ++k) {
            const float a0 = glm::pi<float>() * static_cast<float>(k) / kBeams;
            const float a1 = glm::pi<float>() * static_cast<float>(k + 1) / kBeams;
            // Half a turn of the angle takes z from -0.38 to 0.38 and the height from 1.5, the
            // pillars' top, to 1.5 + 6.5 = 8 and back.
            const glm::vec3 p0(s * 0.47f, 1.5f + 6.5f * std::sin(a0), -ramp * std::cos(a0));
            const glm::vec3 p1(s * 0.47f, 1.5f + 6.5f * std::sin(a1), -ramp * std::cos(a1));
            const glm::vec3 out(s, 0, 0), along = p1 - p0;
            const glm::vec3 n = glm::normalize(glm::vec3(0, -along.z, along.y));
            // Half of the beam's depth, measured straight up and down, so neighbouring beams meet
            // edge to edge at their shared point.
            const glm::vec3 up(0, 0.35f, 0);
            // The outer face first, then the inner one, 0.012 nearer to the deck and looking the
            // other way.
            m.own(kSteel).add_quad(p0 + up, p1 + up, p1 - up, p0 - up, out);
            m.own(kSteel).add_quad(p0 + up - out * 0.012f, p1 + up - out * 0.012f, p1 - up - out * 0.012f,
                                   p0 - up - out * 0.012f, -out);
            m.own(kSteel).add_quad(p0 + up - out * 0.012f, p1 + up - out * 0.012f, p1 + up, p0 + up, n);
        }
    }
}

MeshData bridge() {
    MeshData m;
    bridge_into(m, false);
    return m;
}

MeshData cracked_bridge() {
    MeshData m;
    bridge_into(m, true);
    return m;
}

// A fishing boat 10 m long: a hull pointed at the bow (+z), a white wheelhouse aft and a
// mast with its boom.
MeshData boat() {
    MeshData m;
    // The square part of the hull, from z = -5 to 2.6; the bow adds the rest, up to 5.
    m.painted().add_box({0, 0.8f, -1.2f}, {3.2f, 1.6f, 7.6f});
    // The bow: a wedge from the hull's front to a stem post.
    const glm::vec3 l0(-1.6f, 0, 2.6f), r0(1.6f, 0, 2.6f), l1(-1.6f, 1.6f, 2.6f), r1(1.6f, 1.6f, 2.6f),
        s0(0, 0, 5.0f), s1(0, 1.9f, 5.0f);
    // The bow's side goes 1.6 inwards over 2.4 forwards, so (2.4, 0, 1.6) is square to it; the
    // other side mirrors x.
    m.painted().add_quad(r0, s0, s1, r1, glm::normalize(glm::vec3(2.4f, 0, 1.6f)));
    m.painted().add_quad(s0, l0, l1, s1, glm::normalize(glm::vec3(-2.4f, 0, 1.6f)));
    {
        m.own({0.7f, 0.6f, 0.45f});
        // Closes the wedge on top with a triangle that rises from 1.6 at the hull to 1.9 at the
        // stem.
        const std::uint32_t a = m.add_vertex(l1, {0, 1, 0}, {0, 0}), b = m.add_vertex(r1, {0, 1, 0}, {1, 0}),
                            c = m.add_vertex(s1, {0, 1, 0}, {0.5f, 1});
        m.add_triangle(a, b, c);
    }
    m.own({0.7f, 0.6f, 0.45f}).add_box({0, 1.62f, -1.2f}, {3.0f, 0.04f, 7.4f});  // deck planks
    // 0.02 proud of the hull on each side, so that the stripe is seen.
    m.own(kRed).add_box({0, 1.3f, -1.2f}, {3.24f, 0.25f, 7.64f});                  // stripe
    m.own(kWhite).add_box({0, 2.6f, -3.0f}, {2.2f, 2.0f, 2.4f});                   // wheelhouse
    // The pane straddles the wheelhouse's front wall at z = -1.8.
    m.own(kGlass).add_box({0, 3.0f, -1.79f}, {1.8f, 0.7f, 0.04f});
    // Foot on the hull's top at 1.6, head at 5 m.
    m.own(kDark).add_cylinder({0, 3.3f, 0.8f}, 0.1f, 3.4f, false, 6);  // mast
    m.own(kDark).add_box({0, 2.4f, -0.2f}, {0.1f, 0.1f, 2.0f});        // boom
    return m;
}

// ---------------------------------------------------------------- the shops' models
// The parts that set the robot looks apart in the shops, on the same origin as the body;
// the lights glow in the paint their object gives them.
MeshData robot_visor_band() {
    MeshData m;
    // Reaches z = 0.265, just in front of the visor's 0.26, and is wider than its frame, so it
    // covers both.
    m.with({1, 1, 1, 1}, 1.0f).add_box({0, 1.8f, 0.245f}, {0.46f, 0.13f, 0.04f});
    return m;
}

MeshData robot_chest_light() {
    MeshData m;
    m.with({1, 1, 1, 1}, 1.0f).add_box({0, 1.28f, 0.235f}, {0.26f, 0.26f, 0.04f});
    m.painted().add_box({0, 0.8f, 0.2f}, {0.62f, 0.08f, 0.03f});  // a belt
    return m;
}

// Sets no paint, so that all of it keeps the mesh's initial one; the same goes for the shop parts
// below that do not call with().
MeshData robot_antennae() {
    MeshData m;
    for (float x : {-0.15f, 0.15f}) {
        m.add_cylinder({x, 2.12f, 0}, 0.025f, 0.28f, false, 8);
        m.add_box({x, 2.28f, 0}, {0.09f, 0.09f, 0.09f});
    }
    return m;
}

// Three blocks, each higher, shorter and further back; their heights overlap so the steps hold
// together.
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
        // The lower plate is set slightly further out than the one above it.
        m.add_box({x * 1.05f, 1.45f, 0}, {0.3f, 0.1f, 0.34f});
    }
    return m;
}

MeshData robot_horns() {
    MeshData m;
    // Each horn is three boxes that move outwards, rise and get thinner, overlapping a little in
    // height.
    for (float s : {-1.0f, 1.0f}) {
        m.add_box({s * 0.2f, 2.04f, 0}, {0.1f, 0.14f, 0.1f});
        m.add_box({s * 0.26f, 2.15f, 0}, {0.08f, 0.12f, 0.08f});
        m.add_box({s * 0.31f, 2.25f, 0}, {0.06f, 0.1f, 0.06f});
    }
    return m;
}

MeshData robot_ears() {
    MeshData m;
    // One cylinder right through the head serves both sides: 0.64 long against a head 0.5 wide, so
    // 0.07 shows at each. The thinner one is longer and forms the hub.
    m.add_cylinder({0, 1.8f, 0}, 0.13f, 0.64f, true, 16);
    m.add_cylinder({0, 1.8f, 0}, 0.07f, 0.7f, true, 12);
    return m;
}

MeshData robot_jetpack() {
    MeshData m;
    // Large enough to take in the pack that robot_torso_into already has, which would otherwise
    // stick out of it.
    m.add_box({0, 1.22f, -0.33f}, {0.52f, 0.56f, 0.22f});
    for (float x : {-0.15f, 0.15f}) m.add_cylinder({x, 0.86f, -0.36f}, 0.09f, 0.24f, false, 12);
    for (float x : {-0.34f, 0.34f}) m.add_box({x, 1.3f, -0.36f}, {0.12f, 0.5f, 0.08f});  // fins
    return m;
}

MeshData robot_halo() {
    MeshData m;
    // A closed thin disc 0.34 in radius, hovering from y = 2.18, above the head's top at 2.01.
    m.with({1, 1, 1, 1}, 1.0f).add_cylinder({0, 2.2f, 0}, 0.34f, 0.04f, false, 24);
    return m;
}

MeshData robot_spikes() {
    MeshData m;
    // The middle spike is 0.12 higher and raised by half of that, 0.06, which keeps all three feet
    // level at 1.98.
    for (float x : {-0.16f, 0.0f, 0.16f})
        m.add_box({x, 2.06f + (x == 0.0f ? 0.06f : 0.0f), 0}, {0.08f, 0.16f + (x == 0.0f ? 0.12f : 0.0f), 0.08f});
    return m;
}

MeshData robot_boots() {
    MeshData m;
    // Soles at y = 0, and large enough on all sides to enclose the feet of robot_leg_into.
    for (float x : {-0.19f, 0.19f}) m.add_box({x, 0.09f, 0.05f}, {0.32f, 0.18f, 0.46f});
    return m;
}

// The trucks of the showroom: a cab, a frame and six wheels, about 2.4 m by 6.4 m, and the
// parts each kind carries on it.
MeshData truck() {
    // No truck builder sets a paint, so one mesh has one paint throughout; body, wheels and glass
    // are told apart by being separate meshes on a shared origin.
    MeshData m;
    m.add_box({0, 0.85f, 0}, {2.3f, 0.35f, 6.2f});     // frame
    m.add_box({0, 1.75f, 2.15f}, {2.3f, 1.5f, 1.9f});  // cab
    return m;
}

// Front axle at z = 2.1 and two rear ones 1.2 apart, which leaves 0.2 between tyres of radius 0.5.
// Their centres at y = 0.5 set them on the ground.
MeshData truck_wheels() {
    MeshData m;
    m.add_box({0, 0.95f, 3.15f}, {2.34f, 0.35f, 0.12f});  // bumper
    for (float x : {-0.95f, 0.95f})
        for (float z : {2.1f, -1.3f, -2.5f}) m.add_cylinder({x, 0.5f, z}, 0.5f, 0.4f, true, 20);
    return m;
}

MeshData truck_glass() {
    MeshData m;
    // Centred 0.01 in front of the cab's face at z = 3.1; the side panes likewise lie over its
    // walls at 1.15.
    m.add_box({0, 2.0f, 3.11f}, {2.0f, 0.7f, 0.04f});
    for (float x : {-1.16f, 1.16f}) m.add_box({x, 2.0f, 2.3f}, {0.04f, 0.6f, 1.0f});
    return m;
}

MeshData truck_ladder() {
    MeshData m;
    m.add_box({0, 1.3f, -0.9f}, {2.2f, 0.6f, 4.0f});  // locker
    // Two rails from z = -3.3 to 2.1, then nine rungs 0.6 apart from -3.1 to 1.7, as wide as the
    // rails' spacing.
    for (float x : {-0.45f, 0.45f}) m.add_box({x, 1.95f, -0.6f}, {0.1f, 0.12f, 5.4f});
    for (int i = 0; i < 9; ++i)
        m.add_box({0, 1.95f, -3.1f + 0.6f * static_cast<float>(i)}, {0.9f, 0.08f, 0.08f});
    return m;
}

MeshData truck_tank() {
    MeshData m;
    m.add_box({0, 1.1f, -0.9f}, {2.0f, 0.2f, 3.8f});
    // The parts stand on one another: tank top at 2.6, monitor's base from there to 2.9, the
    // nozzle let into it.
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
    // Hangs from the boom's rear end at z = -3, beyond the bed's end at -2.6, so cable and hook
    // hang free behind the truck.
    m.add_box({0, 2.0f, -3.0f}, {0.06f, 1.4f, 0.06f});  // cable
    m.add_box({0, 1.25f, -3.0f}, {0.3f, 0.2f, 0.2f});  // hook
    return m;
}

MeshData truck_box() {
    MeshData m;
    // Its front is flush with the back of the cab at z = 1.2, and its roof is at 3.1.
    m.add_box({0, 2.05f, -0.9f}, {2.3f, 2.1f, 4.2f});
    return m;
}

MeshData truck_stripe() {
    MeshData m;
    // Made to the measures of truck_box and 0.02 larger on each side; a change to the box must be
    // carried over to the stripe and the roof's cross.
    m.add_box({0, 1.75f, -0.9f}, {2.34f, 0.35f, 4.24f});
    m.add_box({0, 3.12f, 0.4f}, {0.35f, 0.12f, 0.9f});  // cross on the roof
    m.add_box({0, 3.12f, 0.4f}, {0.9f, 0.12f, 0.35f});
    return m;
}

MeshData truck_light_bar() {
    MeshData m;
    // Over the cab's roof, which is at 2.5.
    m.add_box({0, 2.6f, 2.2f}, {1.6f, 0.16f, 0.3f});
    return m;
}

MeshData monster_truck() {
    MeshData m;
    // The cabin begins at 2.45, where the body ends.
    m.add_box({0, 2.1f, 0}, {2.2f, 0.7f, 4.6f});      // body
    m.add_box({0, 2.8f, -0.2f}, {2.0f, 0.7f, 2.2f});  // cabin
    return m;
}

MeshData monster_wheels() {
    MeshData m;
    // The frame goes with the wheels' mesh and so shares their paint.
    m.add_box({0, 1.4f, 0}, {1.0f, 0.5f, 3.6f});  // frame
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.6f, 1.6f}) m.add_cylinder({x, 1.0f, z}, 1.0f, 0.9f, true, 24);
    return m;
}

}  // namespace

const std::vector<MeshShape>& mesh_shapes() {
    // The position in this list is the id that the rest of the program gets from mesh_id. "Box"
    // has to stay first, since id 0 is also the answer for an unknown name. Some builders serve
    // two names with different colours or surfaces, such as dog and plain_box. The entries hold
    // the functions, which are not run here.
    static const std::vector<MeshShape> shapes = {
        {"Box", plain_box},
        {"RobotHead", robot_head},
        {"RobotBody", robot_body},
        {"Figure", figure, false, Surface::Lit, {0.25f, 0.45f, 0.85f}},
        {"Runner", runner, false, Surface::Lit, {0.9f, 0.2f, 0.2f}},
        {"Animal", dog, false, Surface::Lit, {0.62f, 0.42f, 0.24f}},
        {"Dog", dog, false, Surface::Lit, {0.62f, 0.42f, 0.24f}},
        {"Cat", cat, false, Surface::Lit, {0.95f, 0.6f, 0.2f}},
        {"RescueCar", whole_car<rescue_body_into>, false, Surface::Lit, {0.95f, 0.95f, 0.95f}},
        {"TrafficCar", whole_car<car_body_into>, false, Surface::Lit, {0.2f, 0.35f, 0.8f}},
        {"Ground", ground, false, Surface::Ground},
        {"TriggerZone", pad, true, Surface::Pad, {0.2f, 0.9f, 1.0f}},
        {"Pad", pad, true, Surface::Pad, {0.2f, 0.9f, 1.0f}},
        {"Coin", coin, false, Surface::Lit, {1.0f, 0.78f, 0.1f}, 0.3f},
        // A unit box; its walls get rows of windows by its size (see Surface::Windows).
        {"Building", plain_box, false, Surface::Windows, {0.85f, 0.8f, 0.72f}},
        {"Road", road, false, Surface::Road, {0.25f, 0.26f, 0.28f}},
        {"Kerb", kerb, false, Surface::Lit, {0.72f, 0.72f, 0.7f}},
        {"Tree", tree, false, Surface::Lit, {0.28f, 0.55f, 0.22f}, 2.2f, Fit::Height},
        {"Lamp", lamp, false, Surface::Lit, {0.3f, 0.32f, 0.35f}, 0.35f, Fit::Height},
        {"Fence", fence, false, Surface::Lit, {0.86f, 0.82f, 0.74f}},
        // The places: each fills the footprint and height its object is scaled to.
        {"WaterTower", water_tower, false, Surface::Lit, {0.75f, 0.78f, 0.8f}, 0, Fit::Box},
        {"Quarry", quarry, false, Surface::Lit, {0.62f, 0.56f, 0.48f}, 0, Fit::Box},
        {"Hospital", hospital, false, Surface::Windows, {0.94f, 0.94f, 0.92f}, 0, Fit::Box},
        {"Clinic", clinic, false, Surface::Windows, {0.93f, 0.93f, 0.9f}, 0, Fit::Box},
        {"Surgery", surgery, false, Surface::Windows, {0.9f, 0.84f, 0.72f}, 0, Fit::Box},
        {"Factory", factory, false, Surface::Windows, {0.66f, 0.6f, 0.55f}, 0, Fit::Box},
        {"Stadium", stadium, false, Surface::Lit, {0.7f, 0.7f, 0.72f}, 0, Fit::Box},
        {"ClockTower", clock_tower, false, Surface::Windows, {0.78f, 0.72f, 0.62f}, 0, Fit::Box},
        {"FloodHouse", flood_house, false, Surface::Lit, {0.9f, 0.86f, 0.74f}, 0, Fit::Box},
        {"Boat", boat, false, Surface::Lit, {0.15f, 0.32f, 0.6f}, 0, Fit::Box},
        {"Pine", pine, false, Surface::Lit, {0.13f, 0.36f, 0.2f}, 1.8f, Fit::Height},
        // Laid flat like roads, 1 m by 1 m scaled to the footprint, heights in metres.
        {"River", river},
        {"Harbour", harbour},
        {"Flood", flood},
        {"Bridge", bridge, false, Surface::Lit, {0.78f, 0.76f, 0.72f}},
        {"CrackedBridge", cracked_bridge, false, Surface::Lit, {0.78f, 0.76f, 0.72f}},
        {"ObjectiveMarker", objective_marker, false, Surface::Beacon, {1.0f, 0.85f, 0.2f}},
        {"FinishArch", finish_arch, false, Surface::Lit, {0.85f, 0.15f, 0.12f}},
        {"Shadow", shadow, false, Surface::Shadow},
        // The rigs' parts.
        {"RobotHeadPart", one<robot_head_into>},
        {"RobotVisor", one<robot_visor_into>},
        {"RobotTorso", one<robot_torso_into>},
        {"RobotArmLeft", one<robot_arm_into<-1>>},
        {"RobotArmRight", one<robot_arm_into<1>>},
        {"RobotLegLeft", one<robot_leg_into<-1>>},
        {"RobotLegRight", one<robot_leg_into<1>>},
        {"LookAntenna", one<antenna>},
        {"LookCrest", one<crest>},
        {"LookTwinAntenna", one<twin_antenna>},
        {"LookCrown", one<crown>},
        {"LookEars", one<ears>},
        {"LookHelm", one<helm>},
        {"LookFin", one<fin>},
        {"LookHorns", one<horns>},
        {"LookHalo", one<halo>},
        {"PersonTorso", one<person_torso_into>},
        {"PersonHead", one<person_head_into>},
        {"PersonArmLeft", one<person_arm_into<-1>>},
        {"PersonArmRight", one<person_arm_into<1>>},
        {"PersonLegLeft", one<person_leg_into<-1>>},
        {"PersonLegRight", one<person_leg_into<1>>},
        {"RunnerTorso", one<runner_torso_into>},
        {"RunnerHead", one<runner_head_into>},
        {"RunnerArmLeft", one<runner_arm_into<-1>>},
        {"RunnerArmRight", one<runner_arm_into<1>>},
        {"RunnerLegLeft", one<runner_leg_into<-1>>},
        {"RunnerLegRight", one<runner_leg_into<1>>},
        {"DogBody", one<dog_body_into>},
        {"DogHead", one<dog_head_into>},
        {"DogLegFrontLeft", one<dog_leg_into<-1, 1>>},
        {"DogLegFrontRight", one<dog_leg_into<1, 1>>},
        {"DogLegHindLeft", one<dog_leg_into<-1, -1>>},
        {"DogLegHindRight", one<dog_leg_into<1, -1>>},
        {"DogTail", one<dog_tail_into>},
        {"CatBody", one<cat_body_into>},
        {"CatHead", one<cat_head_into>},
        {"CatLegFrontLeft", one<cat_leg_into<-1, 1>>},
        {"CatLegFrontRight", one<cat_leg_into<1, 1>>},
        {"CatLegHindLeft", one<cat_leg_into<-1, -1>>},
        {"CatLegHindRight", one<cat_leg_into<1, -1>>},
        {"CatTail", one<cat_tail_into>},
        {"CarBody", one<car_body_into>},
        {"RescueCarBody", one<rescue_body_into>},
        {"WheelFrontLeft", one<wheel_front<-1>>},
        {"WheelFrontRight", one<wheel_front<1>>},
        {"WheelRearLeft", one<wheel_rear<-1>>},
        {"WheelRearRight", one<wheel_rear<1>>},
        // The shops' models.
        {"RobotVisorBand", robot_visor_band},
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

namespace {

// The shapes by name: the frame copy looks one up for every shape it copies.
const std::unordered_map<std::string_view, int>& shapes_by_name() {
    // The keys are views, not copies; they stay valid because the shape table they look into lives
    // as long as the program and does not change.
    static const std::unordered_map<std::string_view, int> names = [] {
        std::unordered_map<std::string_view, int> n;
        const auto& shapes = mesh_shapes();
        // Goes backwards so that, should a name appear twice, its first entry is written last and
        // wins. Testing before the decrement lets the unsigned index reach 0 without wrapping.
        for (std::size_t i = shapes.size(); i-- > 0;) n[shapes[i].name] = static_cast<int>(i);
        return n;
    }();
    return names;
}

}  // namespace

// An unknown name gives 0, the box, which is also a valid answer for "Box". Callers who must tell
// the two apart ask is_known_mesh.
int mesh_id(std::string_view name) {
    const auto& names = shapes_by_name();
    const auto it = names.find(name);
    return it == names.end() ? 0 : it->second;
}

// True for the exact names in the shape table, upper and lower case told apart.
bool is_known_mesh(std::string_view name) {
    return shapes_by_name().count(name) > 0;
}

// The first call builds all the meshes to measure them and then drops them, so it costs far more
// than later ones. The id is not checked: it must lie in the shape table, as those from mesh_id
// do. The reference stays valid, as the list is not changed again.
const ShapeBounds& shape_bounds(int id) {
    static const std::vector<ShapeBounds> bounds = [] {
        std::vector<ShapeBounds> b;
        for (const MeshShape& shape : mesh_shapes()) {
            const MeshData m = shape.build();
            // Starts inside out, so that the first vertex sets both ends. The box ends up with low
            // (-0.5, 0, -0.5) and high (0.5, 1, 0.5).
            ShapeBounds sb{glm::vec3(1e9f), glm::vec3(-1e9f)};
            for (const Vertex& v : m.vertices) {
                sb.low = glm::min(sb.low, v.position);
                sb.high = glm::max(sb.high, v.position);
            }
            // Without vertices the inside-out start would remain and pass for a huge size.
            if (m.vertices.empty()) sb = {};
            b.push_back(sb);
        }
        return b;
    }();
    return bounds[static_cast<std::size_t>(id)];
}

namespace {

// Splits the moving shapes into parts with a joint and a pivot for each. Pivots are in the whole
// shape's coordinates, because the parts are modelled in place.
std::vector<Rig> make_rigs() {
    // Looks the mesh up by name right here; a name missing from the shape table raises no error
    // and becomes id 0, the box.
    auto p = [](const char* mesh, Joint j, glm::vec3 pivot = {0, 0, 0},
                RigPaint paint = RigPaint::Main) { return RigPart{mesh_id(mesh), j, pivot, paint}; };
    // Taken from the constants the builders use, with -x as the left side; only the neck's height
    // is a number of its own.
    const glm::vec3 shoulder_l(-kShoulderX, kShoulderY, 0), shoulder_r(kShoulderX, kShoulderY, 0),
        hip_l(-kHipX, kHipY, 0), hip_r(kHipX, kHipY, 0), neck(0, 1.56f, 0);
    const glm::vec3 pshoulder_l(-kPersonShoulderX, kPersonShoulderY, 0),
        pshoulder_r(kPersonShoulderX, kPersonShoulderY, 0), phip_l(-kPersonHipX, kPersonHipY, 0),
        phip_r(kPersonHipX, kPersonHipY, 0), pneck(0, kPersonNeckY, 0);
    // Both kinds of person share the joints and pivots and differ just in the meshes.
    auto person = [&](const char* name, const char* torso, const char* head, const char* arm_l,
                      const char* arm_r, const char* leg_l, const char* leg_r) {
        return Rig{name,
                   RigKind::Person,
                   {p(torso, Joint::Fixed), p(head, Joint::Head, pneck),
                    p(arm_l, Joint::ArmLeft, pshoulder_l), p(arm_r, Joint::ArmRight, pshoulder_r),
                    p(leg_l, Joint::LegLeft, phip_l), p(leg_r, Joint::LegRight, phip_r)},
                   1.4f,
                   0.45f};
    };
    auto wheels = [&](const char* name, const char* body) {
        // The pivots repeat the axle centres of wheel_into, at y = 0.36. The wheel radius also
        // goes into the field where the animals have their stride.
        const float y = kWheelRadius;
        return Rig{name,
                   RigKind::Car,
                   {p(body, Joint::Fixed),
                    p("WheelFrontLeft", Joint::WheelFront, {-kWheelX, y, kWheelZ}),
                    p("WheelFrontRight", Joint::WheelFront, {kWheelX, y, kWheelZ}),
                    p("WheelRearLeft", Joint::WheelRear, {-kWheelX, y, -kWheelZ}),
                    p("WheelRearRight", Joint::WheelRear, {kWheelX, y, -kWheelZ})},
                   kWheelRadius,
                   2.6f};
    };
    // The numbers must match the leg and tail builders of the animal named by `pre`; the rows at
    // the end of this function pass them in.
    auto animal = [&](const char* name, const char* pre, float hip_y, float leg_z, float leg_x,
                      glm::vec3 neck_at, glm::vec3 tail_at, float stride, float shadow) {
        auto part = [&](const char* what, Joint j, glm::vec3 at) {
            // Joins prefix and part into a table name, "Dog" + "LegHindLeft" for one. The
            // temporary string lasts until p returns, which is long enough for the lookup.
            return p((std::string(pre) + what).c_str(), j, at);
        };
        // Front and hind pivots differ in the sign of leg_z alone, left and right in that of
        // leg_x.
        return Rig{name,
                   RigKind::Animal,
                   {part("Body", Joint::Fixed, {}), part("Head", Joint::Head, neck_at),
                    part("LegFrontLeft", Joint::FrontLeft, {-leg_x, hip_y, leg_z}),
                    part("LegFrontRight", Joint::FrontRight, {leg_x, hip_y, leg_z}),
                    part("LegHindLeft", Joint::HindLeft, {-leg_x, hip_y, -leg_z}),
                    part("LegHindRight", Joint::HindRight, {leg_x, hip_y, -leg_z}),
                    part("Tail", Joint::Tail, tail_at)},
                   stride,
                   shadow};
    };
    // The first field of a rig is the name of the whole shape it replaces. Head and body are
    // separate rigs with the same 1.8 stride; the head's shadow size is 0, so the body's 0.6
    // stands for both. "Animal" uses the dog's parts.
    return {
        Rig{"RobotBody",
            RigKind::Robot,
            {p("RobotTorso", Joint::Fixed), p("RobotArmLeft", Joint::ArmLeft, shoulder_l, RigPaint::Trim),
             p("RobotArmRight", Joint::ArmRight, shoulder_r, RigPaint::Trim),
             p("RobotLegLeft", Joint::LegLeft, hip_l, RigPaint::Trim),
             p("RobotLegRight", Joint::LegRight, hip_r, RigPaint::Trim)},
            1.8f,
            0.6f},
        Rig{"RobotHead",
            RigKind::Robot,
            {p("RobotHeadPart", Joint::Head, neck), p("RobotVisor", Joint::Head, neck, RigPaint::Visor)},
            1.8f,
            0.0f},
        person("Figure", "PersonTorso", "PersonHead", "PersonArmLeft", "PersonArmRight",
               "PersonLegLeft", "PersonLegRight"),
        person("Runner", "RunnerTorso", "RunnerHead", "RunnerArmLeft", "RunnerArmRight",
               "RunnerLegLeft", "RunnerLegRight"),
        animal("Dog", "Dog", 0.44f, 0.24f, 0.09f, {0, 0.62f, 0.3f}, {0, 0.56f, -0.4f}, 0.9f, 0.45f),
        animal("Animal", "Dog", 0.44f, 0.24f, 0.09f, {0, 0.62f, 0.3f}, {0, 0.56f, -0.4f}, 0.9f, 0.45f),
        animal("Cat", "Cat", 0.24f, 0.15f, 0.05f, {0, 0.36f, 0.2f}, {0, 0.3f, -0.24f}, 0.6f, 0.3f),
        wheels("RescueCar", "RescueCarBody"),
        wheels("TrafficCar", "CarBody"),
    };
}

}  // namespace

// Null for a shape that has no rig, which most names in the shape table do not have. Otherwise the
// pointer is into a list built once, so it may be kept.
const Rig* rig_for(std::string_view mesh) {
    static const std::vector<Rig> rigs = make_rigs();
    // A plain search is enough for these few rigs.
    for (const Rig& r : rigs)
        if (r.name == mesh) return &r;
    return nullptr;
}

const std::vector<RobotLook>& robot_looks() {
    // The last field is the id of the piece worn on the head, looked up once when the table is
    // first used. The name is also the key: robot_look_for expects it at the front of an avatar's
    // name.
    static const std::vector<RobotLook> looks = {
        {"Steel", {0.80f, 0.82f, 0.85f}, {0.55f, 0.58f, 0.62f}, {0.36f, 0.38f, 0.42f}, {0.3f, 0.8f, 1.0f}, mesh_id("LookAntenna")},
        {"Blaze", {0.95f, 0.35f, 0.20f}, {0.70f, 0.15f, 0.10f}, {0.28f, 0.22f, 0.2f}, {1.0f, 0.75f, 0.2f}, mesh_id("LookCrest")},
        {"Volt", {1.00f, 0.85f, 0.10f}, {0.25f, 0.25f, 0.25f}, {0.14f, 0.14f, 0.14f}, {0.3f, 1.0f, 1.0f}, mesh_id("LookTwinAntenna")},
        {"Frost", {0.60f, 0.85f, 1.00f}, {0.15f, 0.35f, 0.75f}, {0.88f, 0.94f, 1.0f}, {0.85f, 0.95f, 1.0f}, mesh_id("LookCrown")},
        {"Jungle", {0.45f, 0.80f, 0.30f}, {0.20f, 0.45f, 0.15f}, {0.45f, 0.32f, 0.18f}, {0.9f, 1.0f, 0.3f}, mesh_id("LookEars")},
        {"Titan", {0.55f, 0.45f, 0.30f}, {0.36f, 0.33f, 0.3f}, {0.72f, 0.56f, 0.2f}, {1.0f, 0.35f, 0.1f}, mesh_id("LookHelm")},
        {"Comet", {0.95f, 0.95f, 0.97f}, {0.45f, 0.30f, 0.75f}, {0.26f, 0.2f, 0.42f}, {0.9f, 0.45f, 1.0f}, mesh_id("LookFin")},
        {"Shadow", {0.16f, 0.16f, 0.18f}, {0.1f, 0.1f, 0.12f}, {0.35f, 0.06f, 0.06f}, {1.0f, 0.12f, 0.1f}, mesh_id("LookHorns")},
        {"Aurora", {0.95f, 0.92f, 0.82f}, {0.85f, 0.7f, 0.3f}, {0.2f, 0.6f, 0.6f}, {0.4f, 1.0f, 0.8f}, mesh_id("LookHalo")},
    };
    return looks;
}

const RobotLook* robot_look_for(std::string_view avatar) {
    // Matches the look's name followed by exactly "Avatar": "SteelAvatar" finds Steel, while
    // "Steel" or "SteelAvatar2" find nothing. The order of the tests matters: the second substr
    // throws when the avatar is shorter than the name, and the prefix test before it has already
    // ruled that out.
    for (const RobotLook& l : robot_looks())
        if (!l.name.empty() && avatar.substr(0, l.name.size()) == l.name &&
            avatar.substr(l.name.size()) == "Avatar")
            return &l;
    return nullptr;
}

}  // namespace rr::render
