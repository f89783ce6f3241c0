// The built-in shapes the window draws: the sizes the engine measures them by, and faces that
// wind the engine's way round their outward normals.
#include "platform/window/detail/shape_meshes.h"

#include <gtest/gtest.h>

namespace seaside::test {
namespace {

TEST(BuiltInShapes, MatchTheirBoundsAndFaceOutwards) {
    for (MeshKind kind :
         {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane}) {
        SCOPED_TRACE(kMeshKindNames[static_cast<int>(kind)]);
        const Mesh mesh = builtInShapeMesh(kind);
        const Bounds bounds = mesh.bounds(), expected = builtInMeshBounds(kind);
        EXPECT_NEAR(bounds.center.x, expected.center.x, 1e-5f);
        EXPECT_NEAR(bounds.center.y, expected.center.y, 1e-5f);
        EXPECT_NEAR(bounds.center.z, expected.center.z, 1e-5f);
        EXPECT_NEAR(bounds.size.x, expected.size.x, 1e-5f);
        EXPECT_NEAR(bounds.size.y, expected.size.y, 1e-5f);
        EXPECT_NEAR(bounds.size.z, expected.size.z, 1e-5f);
        ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
        ASSERT_FALSE(mesh.triangles().empty());
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        int inward = 0;
        for (size_t i = 0; i < mesh.triangles().size(); i += 3) {
            const int32_t a = mesh.triangles()[i], b = mesh.triangles()[i + 1], c = mesh.triangles()[i + 2];
            // Clockwise seen from the front: the face's cross product points out.
            const Vector3 face = Vector3::cross(v[b] - v[a], v[c] - v[a]);
            if (Vector3::dot(face, n[a] + n[b] + n[c]) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const Vector3& normal : n)
            EXPECT_NEAR(normal.length(), 1, 1e-4f);
        // Every surface point's normal leaves the body: it points away from the shape's axis or
        // middle (a plane's faces up).
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_GE(Vector3::dot(n[i], kind == MeshKind::Plane ? Vector3::up() : v[i]), 0) << i;
    }
    EXPECT_TRUE(builtInShapeMesh(MeshKind::Custom).vertices().empty());
}

} // namespace
} // namespace seaside::test
