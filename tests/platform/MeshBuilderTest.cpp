/*
 * Builds each mesh shape and checks its geometry without drawing: extents, indices, triangle areas
 * and winding. The same two tests run for each shape in the list at the end; the plane is the
 * exception in both, being flat at y = 0 and having no inside. A solid added to that list has to
 * be convex around the origin, since the winding test relies on it.
 */
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

using platform::BuildMesh;
using platform::EnumNames;
using platform::MeshData;
using platform::MeshShape;
using platform::Vec3;

namespace {

class MeshBuilderTest : public testing::TestWithParam<MeshShape> {};

// Every shape fills the unit box exactly (a renderer's size is its scale), and every triangle
// is a real one over valid vertices.
TEST_P(MeshBuilderTest, FillsTheUnitBoxWithRealTriangles) {
    const MeshData mesh = BuildMesh(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    Vec3 low{1e9f};
    Vec3 high{-1e9f};
    for (const auto& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    const bool flat = GetParam() == MeshShape::Plane;
    EXPECT_NEAR(low.x, -0.5f, 1e-5f);
    EXPECT_NEAR(high.x, 0.5f, 1e-5f);
    EXPECT_NEAR(low.z, -0.5f, 1e-5f);
    EXPECT_NEAR(high.z, 0.5f, 1e-5f);
    EXPECT_NEAR(low.y, flat ? 0.0f : -0.5f, 1e-5f);
    EXPECT_NEAR(high.y, flat ? 0.0f : 0.5f, 1e-5f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        // Fatal checks, since the lines below index the vertices with these values.
        ASSERT_LT(mesh.indices[i], mesh.vertices.size());
        ASSERT_LT(mesh.indices[i + 1], mesh.vertices.size());
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The cross product's length is twice the triangle's area, so 0 means that its corners
        // coincide or lie on one line.
        EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-6f) << "triangle " << i / 3 << " has no area";
    }
}

// Culling keeps the faces wound outward: every face of these convex shapes must face away from
// the centre (the plane: up), and the closed ones must enclose their volume.
TEST_P(MeshBuilderTest, FacesAreWoundOutward) {
    const MeshData mesh = BuildMesh(GetParam());
    float volume = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 normal = glm::cross(b - a, c - a);
        // From the origin inside a convex shape, the direction to a triangle's middle points
        // outward. The plane passes through the origin, so up is used instead.
        const Vec3 outward = GetParam() == MeshShape::Plane ? Vec3{0, 1, 0} : (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(normal, outward), 0) << "triangle " << i / 3;
        // Signed volume of the tetrahedron between the origin and the triangle; over a closed
        // surface these add up to the enclosed volume, positive when wound outward.
        volume += glm::dot(a, glm::cross(b, c)) / 6;
    }
    if (GetParam() == MeshShape::Box) {
        EXPECT_NEAR(volume, 1.0f, 1e-4f);
    } else if (GetParam() == MeshShape::Sphere) {
        EXPECT_NEAR(volume, 0.5236f, 0.06f);  // a faceted pi/6
    }
}

INSTANTIATE_TEST_SUITE_P(, MeshBuilderTest,
                         testing::Values(MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone,
                                         MeshShape::Capsule, MeshShape::Plane),
                         [](const testing::TestParamInfo<MeshShape>& info) {
                             // The shape's value is the index into the names, so names and enum
                             // values must keep the same order.
                             return std::string(EnumNames<MeshShape>[static_cast<std::size_t>(info.param)]);
                         });

}  // namespace
