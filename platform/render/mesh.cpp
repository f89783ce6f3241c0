/*
 * Stores mesh data under two rules and computes the boxes around shapes. Each triangle index names
 * an existing vertex, and the normals are either absent or one per vertex. The setters check their
 * whole input before moving it in, so a refused call leaves the mesh as it was, and
 * recalculateNormals can index without checks. This fixes the order of calls: vertices go in
 * before the triangles and normals that depend on them, but triangles must be reduced before the
 * vertices they use are removed.
 */
#include "platform/render/mesh.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

#include <algorithm>
#include <fmt/format.h>

namespace seaside {
namespace {

std::string meshLabel(const std::string& name) {
    return name.empty() ? std::string("mesh") : fmt::format("mesh '{}'", name);
}

Vector3 componentMin(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 componentMax(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

} // namespace

Bounds Bounds::transformed(const Transform& transform) const {
    const Vector3 lo = min(), hi = max();
    Vector3 outMin = transform.transformPoint(lo), outMax = outMin;
    // Each bit of corner picks the low or high side of one axis: 5 is binary 101, so it takes
    // hi.x, lo.y and hi.z. Corner 0 already seeded the result. All eight are needed because a
    // rotation can make any of them the outermost; a unit box turned 45 degrees about y grows to
    // about 1.414 on x and z.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vector3 world = transform.transformPoint(local);
        outMin = componentMin(outMin, world);
        outMax = componentMax(outMax, world);
    }
    return fromMinMax(outMin, outMax);
}

Bounds builtInMeshBounds(MeshKind kind) {
    switch (kind) {
    case MeshKind::Box:
    case MeshKind::Sphere:
        // The second value is the full size, not the half extents, so a radius of 0.5 gives 1.
        return {Vector3::zero(), Vector3::one()};
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
        return {Vector3::zero(), {1, 2, 1}};
    case MeshKind::Plane:
        return {Vector3::zero(), {10, 0, 10}};
    case MeshKind::Custom:
        break;
    }
    return {};
}

bool Mesh::setVertices(std::vector<Vector3> vertices) {
    // Checking the highest index covers the rest: if it is 7, at least 8 vertices are needed.
    // Without triangles there is no highest, and any count is accepted.
    const auto highest = std::max_element(triangles_.begin(), triangles_.end());
    if (highest != triangles_.end() && static_cast<size_t>(*highest) >= vertices.size()) {
        Log::error(
            fmt::format("{}: {} vertices are too few, its triangles use vertex {}; set the triangles first",
                        meshLabel(name_), vertices.size(), *highest));
        return false;
    }
    // A list of the same length keeps the old normals, so after moving vertices call
    // recalculateNormals or setNormals if the shading should follow.
    if (vertices.size() != vertices_.size()) normals_.clear();
    vertices_ = std::move(vertices);
    return true;
}

bool Mesh::setTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::error(fmt::format("{}: {} triangle indices is not a multiple of 3", meshLabel(name_),
                               triangles.size()));
        return false;
    }
    // Negative indices are tested before the cast, which would turn them into huge unsigned values
    // and log the same error for a different reason.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices_.size()) {
            Log::error(fmt::format("{}: triangle index {} (at {}) is outside its {} vertices",
                                   meshLabel(name_), triangles[i], i, vertices_.size()));
            return false;
        }
    triangles_ = std::move(triangles);
    return true;
}

bool Mesh::setNormals(std::vector<Vector3> normals) {
    if (normals.size() != vertices_.size()) {
        Log::error(fmt::format("{}: {} normals for {} vertices", meshLabel(name_), normals.size(),
                               vertices_.size()));
        return false;
    }
    normals_ = std::move(normals);
    return true;
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    // Written as i + 2 < size because size - 2 would wrap around to a huge number on an empty
    // list.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // The cross product's length is twice the triangle's area: larger faces weigh more.
        const Vector3 face = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The unscaled face goes to all three corners. A vertex shared by faces (2, 0, 0) and (0,
        // 1, 0) sums to (2, 1, 0) and normalises to about (0.894, 0.447, 0), leaning towards the
        // larger face.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& sum : sums)
        sum = sum.normalized();
    normals_ = std::move(sums);
}

// Empties the lists directly, since setVertices would refuse an empty list while triangles still
// refer to vertices.
void Mesh::clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
}

// Computed afresh on each call from all vertices, including those no triangle uses, so a box kept
// by the caller goes stale when the vertices change.
Bounds Mesh::bounds() const {
    if (vertices_.empty()) return {};
    Vector3 lo = vertices_.front(), hi = lo;
    for (const Vector3& v : vertices_) {
        lo = componentMin(lo, v);
        hi = componentMax(hi, v);
    }
    return Bounds::fromMinMax(lo, hi);
}

} // namespace seaside
