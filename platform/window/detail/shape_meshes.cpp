#include "platform/window/detail/shape_meshes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace seaside {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 32; // around the y axis
constexpr int kArcSteps = 16; // down a half circle

struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> triangles;

    int32_t vertex(const Vector3& position, const Vector3& normal) {
        vertices.push_back(position);
        normals.push_back(normal);
        return static_cast<int32_t>(vertices.size() - 1);
    }
    // Adds the triangle facing the way its normals point; slivers of no area are left out.
    void triangle(int32_t a, int32_t b, int32_t c) {
        const Vector3 face = Vector3::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (face.sqrLength() < 1e-14f) return;
        const Vector3 outward = normals[a] + normals[b] + normals[c];
        if (Vector3::dot(face, outward) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
    void quad(int32_t a, int32_t b, int32_t c, int32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    Mesh build(std::string name) && {
        Mesh mesh(std::move(name));
        mesh.setVertices(std::move(vertices));
        mesh.setTriangles(std::move(triangles));
        mesh.setNormals(std::move(normals));
        return mesh;
    }
};

// A point of a shape's outline in the x-y half plane (radius, height) with its normal there;
// turning the outline about the y axis makes the surface.
struct OutlinePoint {
    float radius, height;
    float normalRadius, normalHeight;
};

Mesh revolve(std::string name, const std::vector<OutlinePoint>& outline) {
    Builder shape;
    const int ring = kSegments + 1; // the seam's vertices repeat
    for (const OutlinePoint& p : outline)
        for (int s = 0; s <= kSegments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / kSegments;
            const float c = std::cos(angle), sn = std::sin(angle);
            shape.vertex({p.radius * c, p.height, p.radius * sn},
                         Vector3{p.normalRadius * c, p.normalHeight, p.normalRadius * sn}.normalized());
        }
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        for (int s = 0; s < kSegments; ++s) {
            const auto at = [&](size_t row, int column) { return static_cast<int32_t>(row * ring + column); };
            shape.quad(at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s));
        }
    return std::move(shape).build(std::move(name));
}

// Half circles of radius 0.5 from the top (angle 0) to the side (angle pi / 2) or the bottom.
void addArc(std::vector<OutlinePoint>& outline, float fromAngle, float toAngle, float centreHeight) {
    for (int i = 0; i <= kArcSteps / 2; ++i) {
        const float angle = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / (kArcSteps / 2);
        const float r = std::sin(angle), h = std::cos(angle);
        outline.push_back({0.5f * r, centreHeight + 0.5f * h, r, h});
    }
}

Mesh box() {
    Builder shape;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 normal = axes[axis] * side;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
            const Vector3 centre = normal * 0.5f;
            shape.quad(shape.vertex(centre - u - v, normal), shape.vertex(centre + u - v, normal),
                       shape.vertex(centre + u + v, normal), shape.vertex(centre - u + v, normal));
        }
    return std::move(shape).build("Box");
}

Mesh plane() {
    Builder shape;
    const Vector3 up = Vector3::up();
    shape.quad(shape.vertex({-5, 0, -5}, up), shape.vertex({5, 0, -5}, up), shape.vertex({5, 0, 5}, up),
               shape.vertex({-5, 0, 5}, up));
    return std::move(shape).build("Plane");
}

} // namespace

Mesh builtInShapeMesh(MeshKind kind) {
    std::vector<OutlinePoint> outline;
    switch (kind) {
    case MeshKind::Box:
        return box();
    case MeshKind::Plane:
        return plane();
    case MeshKind::Sphere:
        addArc(outline, 0, kPi / 2, 0);
        addArc(outline, kPi / 2, kPi, 0);
        return revolve("Sphere", outline);
    case MeshKind::Capsule:
        // Two half spheres half a unit above and below the middle, joined by a straight side.
        addArc(outline, 0, kPi / 2, 0.5f);
        addArc(outline, kPi / 2, kPi, -0.5f);
        return revolve("Capsule", outline);
    case MeshKind::Cylinder:
        // Caps and side meet at edges with a normal of each; the repeated points keep them sharp.
        outline = {{0, 1, 0, 1},     {0.5f, 1, 0, 1},   {0.5f, 1, 1, 0},
                   {0.5f, -1, 1, 0}, {0.5f, -1, 0, -1}, {0, -1, 0, -1}};
        return revolve("Cylinder", outline);
    case MeshKind::Custom:
        break;
    }
    return Mesh("Custom");
}

} // namespace seaside
