/*
 * Holds a triangle mesh and its convex flag, and reports each change to the base class.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/core/engine.h"

namespace seaside {

// Both arrays are replaced before the one shapeChanged call, so the backend is not notified while
// new vertices are paired with old indices.
void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& type) {
    type.name("Seaside.Physics.MeshCollider");
    reflectCommon(type);
    type.field("vertices", &MeshCollider::vertices_).hint("Vertex positions in local space");
    type.field("triangles", &MeshCollider::triangles_).hint("Three vertex indices per triangle");
    type.field("convex", &MeshCollider::convex_).hint("Collide as the convex hull of the vertices");
}

} // namespace seaside
