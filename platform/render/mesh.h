// Mesh data built in code (vertices, triangles, normals) and the box that bounds a shape: what
// mesh holders keep and renderers measure. Headless it is a model; the window backend draws it.
#pragma once

#include "platform/core/math.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace seaside {

class Transform;

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 size;

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }
    static Bounds fromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, max - min};
    }
    // The box around this one after the transform's local-to-world mapping (position, rotation,
    // scale), so it still holds everything this one held.
    Bounds transformed(const Transform& transform) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The built-in shapes renderers draw; `Custom` takes the MeshFilter's mesh on the same object.
enum class MeshKind : int32_t { Box, Sphere, Capsule, Cylinder, Plane, Custom };
inline constexpr const char* kMeshKindNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Custom"};
static_assert(std::size(kMeshKindNames) == static_cast<size_t>(MeshKind::Custom) + 1);

// Local bounds of a built-in shape: a unit box, a sphere of radius 0.5, a capsule and a cylinder of
// radius 0.5 and height 2 along y, a 10 by 10 plane on x and z. Custom has no shape of its own and
// reads as an empty box at the origin.
Bounds builtInMeshBounds(MeshKind kind);

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Three vertex indices per triangle, clockwise seen from the front (x right, y up, z forward).
    const std::vector<int32_t>& triangles() const { return triangles_; }
    // One per vertex once set or recalculated; empty otherwise.
    const std::vector<Vector3>& normals() const { return normals_; }

    // Refused (error logged, false) when the triangles refer to vertices beyond the new list.
    // A different vertex count drops the normals.
    bool setVertices(std::vector<Vector3> vertices);
    // Refused (error logged, false) when the count is not a multiple of 3 or an index is outside
    // the vertex list.
    bool setTriangles(std::vector<int32_t> triangles);
    // Refused (error logged, false) unless there is one normal per vertex.
    bool setNormals(std::vector<Vector3> normals);
    // Each vertex's normal: the area-weighted mean of its triangles' faces, normalised; a vertex
    // in no triangle (or only in degenerate ones) gets the zero vector.
    void recalculateNormals();
    // Empties vertices, triangles and normals; keeps the name.
    void clear();

    // Around every vertex; an empty box at the origin without vertices.
    Bounds bounds() const;

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<int32_t> triangles_;
    std::vector<Vector3> normals_;
};

} // namespace seaside
