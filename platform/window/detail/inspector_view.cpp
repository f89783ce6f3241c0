/*
 * Finds the object under a screen point and draws wireframe marks into the game view. Picking
 * turns the point into a ray from the main camera, takes the physics hit as the first candidate
 * and lets a renderer's box replace it only when the ray enters that box sooner. Drawing reduces
 * each shape to world-space segments handed to the view's line function, with boxes and frustums
 * sharing one corner numbering so that one routine can join either. Nothing is kept between calls:
 * each one reads the scene afresh.
 */
#include "platform/window/detail/inspector_view.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace seaside {
namespace {

constexpr Color kOutlineColor{1.0f, 0.6f, 0.1f, 1};
constexpr Color kColliderColor{0.2f, 1.0f, 0.3f, 1};
constexpr Color kTriggerColor{0.3f, 0.8f, 1.0f, 1};
constexpr Color kFrustumColor{1.0f, 1.0f, 0.3f, 1};
// Chords per full circle, so each spans 15 degrees.
constexpr int kCircleSegments = 24;

// Entry distance of the ray into the box, if it meets it.
std::optional<float> rayBox(const Ray& ray, const Bounds& box) {
    // The interval of the ray inside all the slabs met so far. Starting at 0 rejects boxes behind
    // the origin and gives 0 when the origin is inside the box. From (0, 0, -5) along +z, a box
    // from -1 to 1 on each axis leaves 4 to 6, so the result is 4, counted in lengths of the
    // direction vector.
    float near = 0, far = std::numeric_limits<float>::infinity();
    const Vector3 lo = box.min(), hi = box.max();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, and dividing could give 0/0.
        // The axis can then only rule the box out, when the origin lies outside its slab.
        if (std::abs(direction[axis]) < 1e-9f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    return near;
}

// Bit 1 of the index picks the high x, bit 2 the high y, bit 4 the high z: corner 5 is (hi.x,
// lo.y, hi.z). drawBox relies on this numbering.
void boxCorners(const Bounds& box, Vector3 corners[8]) {
    const Vector3 lo = box.min(), hi = box.max();
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

// The twelve edges of a box whose corners are numbered by their bits (x: 1, y: 2, z: 4).
void drawBox(const InspectorView& view, const Vector3 corners[8], const Color& color) {
    // An edge joins two corners that differ in one bit and is drawn only from the end where that
    // bit is clear, so none is drawn twice. Corner 5 starts just the edge to 7; corner 7 starts
    // none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) view.line(corners[i], corners[i | bit], color);
}

// The corners are built in local space and transformed one by one, so the box turns and scales
// with the object instead of staying aligned to the world axes.
void drawLocalBox(const InspectorView& view, const Transform& transform, const Vector3& center, const Vector3& size,
                  const Color& color) {
    Vector3 corners[8];
    boxCorners({center, size}, corners);
    for (Vector3& corner : corners) corner = transform.transformPoint(corner);
    drawBox(view, corners, color);
}

// A circle around `center` in the plane of the two unit axes.
void drawCircle(const InspectorView& view, const Vector3& center, const Vector3& u, const Vector3& v, float radius,
                const Color& color) {
    Vector3 last = center + u * radius;
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        const Vector3 next = center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
        view.line(last, next, color);
        last = next;
    }
}

Vector3 lowest(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 highest(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Uses magnitudes, so a mirrored object still gets a positive radius: a scale of (1, -3, 2) gives
// 3.
float largest(const Vector3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Round shapes are drawn from a world-space centre with unit axes, so their sizes are scaled here
// by the largest axis. The box passes its local centre because drawLocalBox applies the transform
// itself. A collider of a kind not listed draws nothing.
void drawCollider(const InspectorView& view, const Collider& collider, const Color& color) {
    const Transform& transform = collider.transform();
    const Vector3 center = transform.transformPoint(collider.center());
    const Vector3 scale = transform.lossyScale();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        drawLocalBox(view, transform, collider.center(), box->size(), color);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float radius = sphere->radius() * largest(scale);
        drawCircle(view, center, transform.right(), transform.up(), radius, color);
        drawCircle(view, center, transform.up(), transform.forward(), radius, color);
        drawCircle(view, center, transform.forward(), transform.right(), radius, color);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Vector3 axes[3] = {transform.right(), transform.up(), transform.forward()};
        const int along = static_cast<int>(capsule->direction());
        const Vector3 axis = axes[std::clamp(along, 0, 2)];
        // The two axes across the capsule, taken cyclically: for direction 1 (up) they are forward
        // and right.
        const Vector3 u = axes[(along + 1) % 3], v = axes[(along + 2) % 3];
        const float radius = capsule->radius() * largest(scale);
        // Distance from the centre to each cap's centre, the height including both caps. At scale
        // 1, height 2 and radius 0.5 give 0.5; a height below the diameter gives 0, leaving a
        // sphere.
        const float half = std::max(capsule->height() * largest(scale) * 0.5f - radius, 0.0f);
        for (float side : {-1.0f, 1.0f}) {
            drawCircle(view, center + axis * (half * side), u, v, radius, color);
            // A whole circle, though only its outer half traces the cap; the other half runs
            // inside the capsule.
            drawCircle(view, center + axis * (half * side), axis, u, radius, color);
        }
        for (const Vector3& edge : {u, v, u * -1, v * -1})
            view.line(center + axis * -half + edge * radius, center + axis * half + edge * radius, color);
    } else if (const auto* wheel = dynamic_cast<const WheelCollider*>(&collider)) {
        drawCircle(view, center, transform.up(), transform.forward(), wheel->radius() * largest(scale), color);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const std::vector<Vector3>& vertices = mesh->vertices();
        const std::vector<int32_t>& triangles = mesh->triangles();
        // Adding to the index rather than subtracting from the size keeps an empty list from
        // wrapping around, and leftover indices are ignored: 7 indices make two triangles.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            Vector3 corner[3];
            bool valid = true;
            for (size_t k = 0; k < 3; ++k) {
                const int32_t index = triangles[i + k];
                // Once one index is out of range the flag stays false, so no later vertex of that
                // triangle is read and the whole triangle is skipped.
                valid = valid && index >= 0 && static_cast<size_t>(index) < vertices.size();
                if (valid) corner[k] = transform.transformPoint(vertices[index]);
            }
            if (!valid) continue;
            for (size_t k = 0; k < 3; ++k) view.line(corner[k], corner[(k + 1) % 3], color);
        }
    }
}

} // namespace

SceneObject* objectUnder(Engine& engine, Vector2 screen) {
    const Camera* camera = Camera::main(engine);
    if (!camera) return nullptr;
    const Ray ray = camera->screenPointToRay({screen.x, screen.y, 0});
    SceneObject* found = nullptr;
    // Infinity lets any box the ray meets win when no collider was hit.
    float nearest = std::numeric_limits<float>::infinity();
    if (const std::optional<RaycastHit> hit = engine.physics().raycast(ray.origin, ray.direction)) {
        found = hit->object;
        nearest = hit->distance;
    }
    // Objects without colliders are found by their drawn bounds; a collider hit nearer wins.
    for (Renderer* renderer : engine.findAll<Renderer>()) {
        if (!renderer->visible()) continue;
        const std::optional<float> distance = rayBox(ray, renderer->bounds());
        // A tie keeps the earlier find, so a collider beats a box at equal distance. A camera
        // inside a renderer's bounds gets distance 0 for it, which beats any collider farther
        // along the ray.
        if (distance && *distance < nearest) {
            nearest = *distance;
            found = &renderer->object();
        }
    }
    return found;
}

std::optional<Bounds> drawnBounds(const SceneObject& object) {
    std::optional<Bounds> all;
    for (const Renderer* renderer : object.getComponents<Renderer>()) {
        if (!renderer->visible()) continue;
        const Bounds b = renderer->bounds();
        // The first visible renderer's box starts the union, so it isn't stretched to take in the
        // world origin.
        all = all ? Bounds::fromMinMax(lowest(all->min(), b.min()), highest(all->max(), b.max())) : b;
    }
    return all;
}

// Tries three marks in order and stops at the first that applies: the drawn bounds, the active
// colliders, then a cross, so a selected object without a renderer still shows.
void drawOutline(const InspectorView& view, const SceneObject& object) {
    if (const std::optional<Bounds> bounds = drawnBounds(object)) {
        Vector3 corners[8];
        boxCorners(*bounds, corners);
        drawBox(view, corners, kOutlineColor);
        return;
    }
    bool solid = false;
    for (const Collider* collider : object.getComponents<Collider>())
        if (collider->isActiveAndEnabled()) {
            drawCollider(view, *collider, kOutlineColor);
            solid = true;
        }
    if (solid) return;
    // Neither drawn nor solid: a small cross at its position.
    const Vector3 at = object.transform().position();
    // The arms follow the world axes and are one unit long, whatever the object's rotation or
    // scale.
    for (const Vector3& axis : {Vector3::right(), Vector3::up(), Vector3::forward()})
        view.line(at - axis * 0.5f, at + axis * 0.5f, kOutlineColor);
}

void drawColliders(const InspectorView& view, Engine& engine) {
    for (const Collider* collider : engine.findAll<Collider>())
        if (collider->isActiveAndEnabled())
            drawCollider(view, *collider, collider->isTrigger() ? kTriggerColor : kColliderColor);
}

void drawFrustums(const InspectorView& view, Engine& engine) {
    // May be null, in which case every active camera's frustum is drawn.
    const Camera* main = Camera::main(engine);
    for (const Camera* camera : engine.findAll<Camera>()) {
        // The main camera's own frustum is the whole view; only the others are seen.
        if (camera == main || !camera->isActiveAndEnabled()) continue;
        Vector3 corners[8];
        for (int i = 0; i < 8; ++i) {
            // Corners 0 to 3 lie on the near plane and 4 to 7 on the far one, following
            // boxCorners' numbering so drawBox joins them properly. Corner 6 is viewport (0, 1) at
            // the far distance.
            const float depth = i & 4 ? camera->farClipPlane() : camera->nearClipPlane();
            corners[i] = camera->viewportToWorldPoint({i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, depth});
        }
        drawBox(view, corners, kFrustumColor);
    }
}

} // namespace seaside
