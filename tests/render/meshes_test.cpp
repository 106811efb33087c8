/*
 * Builds the shapes of the mesh table in memory and checks their triangles without drawing them.
 * One test walks the whole table; the other looks shapes up by name, with mesh_id giving the index
 * into mesh_shapes.
 */
#include "render/meshes.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <set>

namespace {

using namespace rr::render;

// Every shape is drawn with back faces culled: a triangle wound the wrong way, a normal
// pointing inwards or an index past the vertices shows as a hole or a dark face.
TEST(Meshes, EveryShapeIsClosedOutwardsWoundAndIndexedInRange) {
    std::set<std::string_view> names;
    for (const MeshShape& shape : mesh_shapes()) {
        SCOPED_TRACE(std::string(shape.name));
        EXPECT_TRUE(names.insert(shape.name).second) << "a second shape of that name";
        const MeshData m = shape.build();
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Fatal, because the loops below use these indices to reach into the vertices.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &c = m.vertices[m.indices[t + 2]];
            // The order of the corners sets which way this product points, and its length is zero
            // when they lie in one line. Corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), facing
            // up; swapping the last two turns it down.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::length(face), 0.0f) << "a degenerate triangle at " << t;
            EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
                << "triangle " << t << " faces against its normals";
        }
    }
}

TEST(Meshes, ShapesStandOnTheirOriginAndUnknownNamesGetThePlainBox) {
    for (const char* name : {"RobotBody", "Figure", "Animal", "RescueCar", "Building"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(is_known_mesh(name));
        const MeshData m = mesh_shapes()[static_cast<std::size_t>(mesh_id(name))].build();
        // Starts above any vertex, so the first one replaces it.
        float lowest = 1e9f;
        for (const Vertex& v : m.vertices) lowest = std::min(lowest, v.position.y);
        EXPECT_NEAR(lowest, 0.0f, 0.02f);
    }
    EXPECT_FALSE(is_known_mesh("Spaceship"));
    EXPECT_EQ(mesh_shapes()[static_cast<std::size_t>(mesh_id("Spaceship"))].name, "Box");
    EXPECT_TRUE(mesh_shapes()[static_cast<std::size_t>(mesh_id("TriggerZone"))].spans_box_collider);
    EXPECT_FALSE(mesh_shapes()[static_cast<std::size_t>(mesh_id("RescueCar"))].spans_box_collider);
}

}  // namespace
