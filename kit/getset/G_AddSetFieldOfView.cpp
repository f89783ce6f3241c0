/*
 * Draws and searches a cone of sight centred on the object's heading. The first frame prepares the
 * mesh components and starts a repeating search; from then on two paths run side by side. The
 * search takes colliders within the radius, keeps those inside the cone with no obstacle in
 * between, and collects them until the list is cleared. The late frame sweeps rays across the
 * cone, refines obstacle edges by bisection and rebuilds the mesh as a fan. Both paths read the
 * same radius, angle and obstacle mask.
 */
#include "kit/getset/G_AddSetFieldOfView.h"

#include "kit/getset/vector_angle.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/world.h"

#include <algorithm>
#include <cmath>

namespace seaside::kit {
namespace {
// A sweep this wide is far past any cone a level needs; it keeps a huge angle from stalling a frame.
constexpr float kMaxRays = 65536;
} // namespace

void G_AddSetFieldOfView::onFirstFrame() {
    // Components already on the object are reused, and their mesh and shadow settings are
    // overwritten below.
    MeshFilter* filter = object().getComponent<MeshFilter>();
    if (!filter) filter = &object().addComponent<MeshFilter>();
    MeshRenderer* renderer = object().getComponent<MeshRenderer>();
    if (!renderer) renderer = &object().addComponent<MeshRenderer>();
    viewMeshFilter = filter;
    viewMeshRenderer = renderer;
    renderer->mesh = MeshKind::Custom;
    renderer->setReceiveShadows(false);
    renderer->setCastShadows(false);
    filter->setMesh(Mesh("View Mesh"));
    if (viewEffectMaterial) renderer->setMaterial(viewEffectMaterial);
    // The first search is scheduled without delay. The interval is passed only here, so changing
    // the field later does not alter the running repeat.
    scheduleRepeating("FindVisibleTargets", 0, searchingRepeatRete);
}

void G_AddSetFieldOfView::onLateFrame() { DrawFieldOfView(); }

// After a clear, a target that is still in view counts as new and is added again by the next
// search.
void G_AddSetFieldOfView::ClearVisibleTarget() {
    visibleTargets.clear();
    currentTarget = nullptr;
}

Vector3 G_AddSetFieldOfView::DirectionFromAngle(float angleInDegress, bool isAngleGlobal) const {
    // On an object facing 90 degrees, a local angle of 30 becomes the world heading 120.
    if (!isAngleGlobal) angleInDegress += transform().eulerAngles().y;
    return headingDirection(angleInDegress);
}

// Targets stay listed once found; a listed one met again ends the scan (the overlap's order, the
// order colliders joined the world, decides which new ones come before it).
void G_AddSetFieldOfView::FindVisibleTargets() {
    const Vector3 origin = transform().position();
    const Vector3 forward = transform().forward();
    const float halfAngle = viewAngle.Value() * 0.5f;
    const std::vector<Collider*> inRadius = engine().physics().overlapSphere(origin, viewRadius.Value(), targetMask);
    for (Collider* collider : inRadius) {
        SceneObject& target = collider->object();
        const Vector3 toTarget = target.transform().position() - origin;
        const Vector3 direction = toTarget.normalized();
        // Half the opening angle lies on each side of forward: with a view angle of 90, a target
        // 40 degrees off passes and one 50 degrees off does not. The negated comparison also
        // rejects an angle that is not a number.
        if (!(angleBetween(forward, direction) < halfAngle)) continue;
        // The ray is only as long as the distance to the target, so an obstacle behind the target
        // does not hide it.
        if (engine().physics().raycast(origin, direction, toTarget.length(), blockMask)) continue;
        const bool listed = std::any_of(visibleTargets.begin(), visibleTargets.end(),
                                        [&](const Ref<SceneObject>& t) { return t.get() == &target; });
        if (listed) return;
        visibleTargets.emplace_back(&target);
        currentTarget = &target;
    }
}

G_AddSetFieldOfView::ViewCastInfo G_AddSetFieldOfView::ViewCast(float globalAngle) const {
    const Vector3 origin = transform().position();
    const Vector3 direction = DirectionFromAngle(globalAngle, true);
    const float radius = viewRadius.Value();
    if (const auto hit = engine().physics().raycast(origin, direction, radius, blockMask))
        return {true, hit->point, hit->distance, globalAngle};
    // A miss ends on the rim at full radius, so the sweep gets a point to draw either way.
    return {false, origin + direction * radius, radius, globalAngle};
}

bool G_AddSetFieldOfView::distanceJump(const ViewCastInfo& a, const ViewCastInfo& b) const {
    // The comparison is strict: with a threshold of 0.5, distances 3 and 3.5 belong to one
    // surface, 3 and 4 to different ones.
    return std::abs(a.distance - b.distance) > edgeDistanceThreashold;
}

// Bisects between the two headings; the first cast is never replaced, so every probe is judged
// against the side the sweep came from.
G_AddSetFieldOfView::EdgeInfo G_AddSetFieldOfView::FindEdge(const ViewCastInfo& minViewCast,
                                                           const ViewCastInfo& maxViewCast) const {
    float minAngle = minViewCast.angle, maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    for (int32_t i = 0; i < edgeResolveIterations; ++i) {
        // Each pass halves the gap. Between headings 10 and 12 the first probe is at 11; if it
        // matches the near side, the next is at 11.5.
        const float angle = (minAngle + maxAngle) * 0.5f;
        const ViewCastInfo probe = ViewCast(angle);
        // A probe belongs to the near side only if it agrees on hit or miss and its distance is
        // close to the first cast's.
        if (probe.hit == minViewCast.hit && !distanceJump(minViewCast, probe)) {
            minAngle = angle;
            edge.pointA = probe.point;
        } else {
            maxAngle = angle;
            edge.pointB = probe.point;
        }
    }
    return edge;
}

void G_AddSetFieldOfView::DrawFieldOfView() {
    Mesh* mesh = viewMesh();
    if (!mesh) return;
    const float angle = viewAngle.Value();
    // An angle of 90 at 0.5 rays per degree gives 45 rays, 2 degrees apart.
    const float rays = std::nearbyint(angle * effectResolution);
    if (!(rays >= 1)) return; // no ray (or no number): the mesh stays as it was
    // The cap is applied before the conversion, because a float too large for the integer type has
    // no defined result.
    const int32_t stepCount = static_cast<int32_t>(std::min(rays, kMaxRays));
    const float stepAngleSize = angle / static_cast<float>(stepCount);
    const float firstHeading = transform().eulerAngles().y - angle * 0.5f;

    viewPoints_.clear();
    ViewCastInfo previous;
    for (int32_t i = 0; i < stepCount; ++i) {
        // For an object heading of 0 with those 45 rays, the headings run from -45 to 43.
        const ViewCastInfo cast = ViewCast(firstHeading + stepAngleSize * static_cast<float>(i));
        // The first ray has no predecessor to compare with. Distances are compared only between
        // two hits, since a hit next to a miss is an edge already.
        if (i > 0 && (previous.hit != cast.hit || (previous.hit && cast.hit && distanceJump(previous, cast)))) {
            const EdgeInfo edge = FindEdge(previous, cast);
            // Edge points go in before the current ray's point, near side first, which keeps the
            // list in sweep order for the fan. A side no probe landed on still holds its default
            // point and is left out.
            if (notZero(edge.pointA)) viewPoints_.push_back(edge.pointA);
            if (notZero(edge.pointB)) viewPoints_.push_back(edge.pointB);
        }
        viewPoints_.push_back(cast.point);
        previous = cast;
    }

    // A fan from the object's own origin through the points, in its local space.
    const size_t pointCount = viewPoints_.size();
    // The extra vertex at index 0 keeps its default value and serves as the fan's centre, so point
    // k is stored at k + 1.
    std::vector<Vector3> vertices(pointCount + 1);
    std::vector<int32_t> triangles;
    // At least one ray was cast, so there is at least one point and the unsigned subtraction
    // cannot wrap. Three points give the triangles 0-1-2 and 0-2-3.
    triangles.reserve((pointCount - 1) * 3);
    for (size_t k = 0; k < pointCount; ++k) {
        vertices[k + 1] = transform().inverseTransformPoint(viewPoints_[k]);
        if (k + 1 < pointCount)
            triangles.insert(triangles.end(), {0, static_cast<int32_t>(k + 1), static_cast<int32_t>(k + 2)});
    }
    // Old data goes first, so the old triangles never refer to the new vertices; normals come last
    // because they are computed from both.
    mesh->clear();
    mesh->setVertices(std::move(vertices));
    mesh->setTriangles(std::move(triangles));
    mesh->recalculateNormals();
}

void G_AddSetFieldOfView::reflect(TypeBuilder<G_AddSetFieldOfView>& type) {
    type.name("Tarvell.GetSet.G_AddSetFieldOfView").menu("_Tarvell/GetSet/G_AddSetFieldOfView");
    type.field("targetMask", &G_AddSetFieldOfView::targetMask).hint("HINT: Layers on which targets are searched!");
    type.field("blockMask", &G_AddSetFieldOfView::blockMask)
        .hint("HINT: Obstacle layers that hide targets and cut the view!");
    type.field("viewEffectMaterial", &G_AddSetFieldOfView::viewEffectMaterial).hint("HINT: Material of the view mesh!");
    type.field("searchingRepeatRete", &G_AddSetFieldOfView::searchingRepeatRete)
        .range(0, 5)
        .hint("HINT: Seconds between target searches!");
    type.field("viewRadius", &G_AddSetFieldOfView::viewRadius).hint("HINT: Sight distance!");
    type.field("viewAngle", &G_AddSetFieldOfView::viewAngle).hint("HINT: Full opening angle of the cone, degrees!");
    type.field("effectResolution", &G_AddSetFieldOfView::effectResolution)
        .range(0, 5)
        .hint("HINT: Mesh rays per degree!");
    type.field("edgeResolveIterations", &G_AddSetFieldOfView::edgeResolveIterations)
        .range(0, 50)
        .hint("HINT: Bisection steps per obstacle edge!");
    type.field("edgeDistanceThreashold", &G_AddSetFieldOfView::edgeDistanceThreashold)
        .range(0, 5)
        .hint("HINT: Jump in hit distance that counts as an edge!");
    type.field("currentTarget", &G_AddSetFieldOfView::currentTarget).runtimeOnly().hint("HINT: Target added last!");
    type.field("viewMeshFilter", &G_AddSetFieldOfView::viewMeshFilter).runtimeOnly().hint("HINT: Holder of the view mesh!");
    type.field("viewMeshRenderer", &G_AddSetFieldOfView::viewMeshRenderer)
        .runtimeOnly()
        .hint("HINT: Renderer of the view mesh!");
    type.field("visibleTargets", &G_AddSetFieldOfView::visibleTargets).runtimeOnly().hint("HINT: Targets found so far!");
    type.entry("ClearVisibleTarget", &G_AddSetFieldOfView::ClearVisibleTarget);
    // The repeating search is scheduled under this name, so the two strings have to stay the same.
    type.action("FindVisibleTargets", &G_AddSetFieldOfView::FindVisibleTargets);
}

} // namespace seaside::kit
