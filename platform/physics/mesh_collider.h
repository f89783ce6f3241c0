// A collider shaped by a triangle mesh (vertices in local space, three vertex indices per
// triangle). Convex meshes use their convex hull; a concave mesh is static only: on a body it
// collides as its convex hull.
#pragma once

#include "platform/physics/collider.h"

#include <cstdint>
#include <vector>

namespace seaside {

class MeshCollider final : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    // Triangles naming a vertex that does not exist are left out (an error names the collider).
    void setMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    static void reflect(TypeBuilder<MeshCollider>& type);

private:
    std::vector<Vector3> vertices_;
    std::vector<int32_t> triangles_;
    bool convex_ = false;
};

} // namespace seaside
