// Gathering a surface's geometry from the scene graph: static colliders and renderers' meshes on
// the surface's layers, in world space, with the area their nearest modifier gives them.
#include "platform/navigation/detail/navigation_state.h"

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh_modifier.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace seaside::navigation {
namespace {

// What placementOf decides for an object: left out altogether, or built with this area. The area
// means nothing when skip is set.
struct Placement {
    bool skip = false;
    uint8_t area = kWalkableArea;
};

// Bodies move, obstacles carve: neither is static geometry. The nearest modifier above decides
// the area, or leaves the object out.
Placement placementOf(const SceneObject& object, uint8_t defaultArea) {
    Placement placement{false, defaultArea};
    bool areaSet = false;
    // Walks from the object up to its root. The walk goes on after an area is found, because a
    // body or an obstacle further up still takes the whole branch out.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (o.getComponent<RigidBody>() || o.getComponent<NavMeshObstacle>()) return {true, 0};
        // The first enabled modifier met on the way up wins. Once areaSet is true, modifiers
        // higher up are passed over, their ignoreFromBuild included.
        if (const NavMeshModifier* modifier = o.getComponent<NavMeshModifier>(); modifier && modifier->enabled() && !areaSet) {
            if (modifier->ignoreFromBuild) return {true, 0};
            // The clamp keeps the area within 0..31 before it is narrowed to a byte; 40 becomes 31
            // and -1 becomes 0.
            placement.area = static_cast<uint8_t>(std::clamp(modifier->area, 0, kAreaCount - 1));
            areaSet = true;
        }
    }
    return placement;
}

void copy(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// A local box (centre, size) under the transform, at least `minHalf` thick along each axis.
void addBox(Geometry& geometry, const Transform& transform, const Vector3& center, const Vector3& size,
            uint8_t area, float minHalf) {
    SolidBox box;
    const Vector3 c = transform.transformPoint(center);
    copy(c, box.center);
    const Vector3 half{std::abs(size.x) * 0.5f, std::abs(size.y) * 0.5f, std::abs(size.z) * 0.5f};
    const Vector3 units[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    const float halves[3] = {half.x, half.y, half.z};
    for (int a = 0; a < 3; ++a) {
        // Measuring between two transformed points, not just rotating, brings the scale of the
        // transform into the half extent. A size of 2 under a scale of 3 gives an axis 3 long.
        Vector3 axis = transform.transformPoint(center + units[a] * halves[a]) - c;
        // Flat boxes are thickened along the axis's rotated direction. With cells 0.2 high minHalf
        // is 0.1, so a plate of zero height becomes 0.2 thick. It also keeps zero-length axes out,
        // which rasteriseBox would divide by.
        if (axis.length() < minHalf) axis = (transform.rotation() * units[a]) * minHalf;
        copy(axis, box.axes[a]);
    }
    box.area = area;
    geometry.boxes.push_back(box);
}

// Adds a local triangle list in world space, keeping its winding, since the side a triangle faces
// later decides whether it can be walked on. One or two indices left over at the end are ignored.
void addMesh(Geometry& geometry, const Transform& transform, const std::vector<Vector3>& vertices,
             const std::vector<int32_t>& triangles, uint8_t area) {
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        float v[3][3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int32_t index = triangles[t + static_cast<size_t>(k)];
            // A bad index drops this triangle and leaves the rest of the mesh in place.
            if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
                valid = false;
                break;
            }
            copy(transform.transformPoint(vertices[static_cast<size_t>(index)]), v[k]);
        }
        if (valid) geometry.addTriangle(v[0], v[1], v[2], area);
    }
}

// Turns the object's enabled, solid colliders into geometry. Boxes, spheres and capsules become
// solid boxes, so round shapes get a flat top and square corners; mesh colliders keep their
// triangles. Triggers block nobody and are left out.
void addColliders(Geometry& geometry, const SceneObject& object, uint8_t area, float minHalf) {
    const Transform& transform = object.transform();
    for (const auto& component : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (!collider || !collider->enabled() || collider->isTrigger()) continue;
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
            addBox(geometry, transform, box->center(), box->size(), area, minHalf);
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(collider)) {
            const float d = sphere->radius() * 2.0f;
            addBox(geometry, transform, sphere->center(), {d, d, d}, area, minHalf);
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider)) {
            const float d = capsule->radius() * 2.0f;
            // A capsule is at least as long as it is thick: radius 0.5 and height 0.4 give a
            // length of 1, a cube. With height 2 along Y the box is 1 by 2 by 1.
            const float length = std::max(capsule->height(), d);
            Vector3 size{d, d, d};
            if (capsule->direction() == CapsuleCollider::Direction::X) size.x = length;
            if (capsule->direction() == CapsuleCollider::Direction::Y) size.y = length;
            if (capsule->direction() == CapsuleCollider::Direction::Z) size.z = length;
            addBox(geometry, transform, capsule->center(), size, area, minHalf);
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(collider)) {
            addMesh(geometry, transform, mesh->vertices(), mesh->triangles(), area);
        }
    }
}

// The built-in shapes go in at their unscaled size and addBox or addMesh applies the transform.
// With both useColliders and useMeshes on, an object with a collider and a renderer is added
// twice, and the two overlap in the heightfield.
void addRenderers(Geometry& geometry, const SceneObject& object, uint8_t area, float minHalf) {
    const Transform& transform = object.transform();
    for (const MeshRenderer* renderer : object.getComponents<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        switch (renderer->mesh) {
        case MeshKind::Box: addBox(geometry, transform, {}, Vector3::one(), area, minHalf); break;
        case MeshKind::Sphere: addBox(geometry, transform, {}, Vector3::one(), area, minHalf); break;
        case MeshKind::Capsule:
        case MeshKind::Cylinder: addBox(geometry, transform, {}, {1, 2, 1}, area, minHalf); break;
        case MeshKind::Plane:
            // A 10 by 10 square wound so that both triangles face up. For the first, the edges (0,
            // 0, 10) and (10, 0, 10) have a cross product with y = 100, which passes the slope
            // test in rasterise.
            addMesh(geometry, transform, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}, area);
            break;
        case MeshKind::Custom:
            // A custom renderer without a mesh filter has no triangles to add.
            if (const MeshFilter* filter = object.getComponent<MeshFilter>())
                addMesh(geometry, transform, filter->mesh().vertices(), filter->mesh().triangles(), area);
            break;
        }
    }
}

} // namespace

bool standsInScene(const SceneObject& object) {
    if (object.isTemplate() || object.destroyed()) return false;
    // One inactive parent is enough to hide the whole branch, so the walk goes up to the root.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (!t->object().activeSelf()) return false;
    return true;
}

// Limits the agent's values to ranges the build can use. The cell sizes and tile size pass through
// as they are, and the TileBuilder constructor limits its own copy of them.
BuildSettings settingsOf(const NavMeshSurface& surface) {
    BuildSettings settings;
    settings.agentRadius = std::max(surface.agentRadius, 0.0f);
    settings.agentHeight = std::max(surface.agentHeight, 0.01f);
    settings.maxSlope = std::clamp(surface.maxSlope, 0.0f, 90.0f);
    settings.stepHeight = std::max(surface.stepHeight, 0.0f);
    settings.cellSize = surface.cellSize;
    settings.cellHeight = surface.cellHeight;
    settings.tileSize = surface.tileSize;
    return settings;
}

Geometry collectGeometry(Engine& engine, const NavMeshSurface& surface) {
    Geometry geometry;
    const auto defaultArea = static_cast<uint8_t>(std::clamp(surface.defaultArea, 0, kAreaCount - 1));
    // Half a cell height, so the thinnest box still spans a full cell of the heightfield.
    const float minHalf = std::max(surface.cellHeight, 0.01f) * 0.5f;
    engine.forEachObject([&](SceneObject& object) {
        // The layer test looks at the object itself, while modifiers, bodies and obstacles also
        // count from its parents.
        if (!standsInScene(object) || !surface.layers.contains(object.layer())) return true;
        const Placement placement = placementOf(object, defaultArea);
        if (placement.skip) return true;
        if (surface.useColliders) addColliders(geometry, object, placement.area, minHalf);
        if (surface.useMeshes) addRenderers(geometry, object, placement.area, minHalf);
        return true;
    });
    return geometry;
}

CarveBox carveOf(const NavMeshObstacle& obstacle, float* min, float* max) {
    const Transform& transform = obstacle.transform();
    const Vector3 h = Vector3{std::abs(obstacle.size.x), std::abs(obstacle.size.y), std::abs(obstacle.size.z)} * 0.5f;
    CarveBox carve;
    // Start inside out, so the first corner sets both ends.
    for (int i = 0; i < 3; ++i) {
        min[i] = 1e30f;
        max[i] = -1e30f;
    }
    // The outline on the ground: the four corners of its base while the box stands upright (the
    // usual case), else the box around its footprint.
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: bit 0 is x, bit 1 is y, bit 2 is z. For half size (1, 0.5,
        // 2), corner 5 is (1, -0.5, 2).
        const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corners[i] = transform.transformPoint(obstacle.center + local);
        const float p[3] = {corners[i].x, corners[i].y, corners[i].z};
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], p[k]);
            max[k] = std::max(max[k], p[k]);
        }
    }
    carve.minY = min[1];
    carve.maxY = max[1];
    const Vector3 up = transform.rotation() * Vector3::up();
    // Upright means tilted by less than about 2.6 degrees. The absolute value lets a box standing
    // on its head count as well.
    if (std::abs(up.y) > 0.999f) {
        // Corners with the y bit clear, in order around the base. Taken as 0, 1, 4, 5 the outline
        // would cross itself.
        const int order[4] = {0, 4, 5, 1}; // -x-z, -x+z, +x+z, +x-z on the base
        for (int k = 0; k < 4; ++k)
            copy(corners[order[k]], carve.corners[k]);
    } else {
        // For a leaning box this rectangle along the world axes covers the whole footprint, so the
        // hole may be larger than the obstacle but not smaller.
        const float ring[4][2] = {{min[0], min[2]}, {max[0], min[2]}, {max[0], max[2]}, {min[0], max[2]}};
        for (int k = 0; k < 4; ++k) {
            carve.corners[k][0] = ring[k][0];
            carve.corners[k][1] = min[1];
            carve.corners[k][2] = ring[k][1];
        }
    }
    return carve;
}

} // namespace seaside::navigation
