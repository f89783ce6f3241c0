// The collision setup of the Bullet world: the narrowphase of pairs with a trigger, which only
// ever asks whether the two shapes touch in this step.
#include "platform/physics/backend/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

bool isTrigger(const btCollisionObject& object) {
    return object.getUserIndex() == kColliderRecord &&
           static_cast<const ColliderRecord*>(object.getUserPointer())->trigger;
}

enum class Overlap { Touching, Apart, Unsure };

// How far a point in a box's frame lies outside the box.
float outside(const btVector3& p, const btVector3& half) {
    const btVector3 beyond(std::max(std::fabs(p.x()) - half.x(), 0.0f), std::max(std::fabs(p.y()) - half.y(), 0.0f),
                           std::max(std::fabs(p.z()) - half.z(), 0.0f));
    return beyond.length();
}

// A capsule against a box, answered without the narrowphase when the answer is clear by more
// than kSure either way: the capsule's axis within its radius of the box by that much, or the
// two further apart than the touch distance along one of the box's axes.
Overlap capsuleAgainstBox(const btCollisionObject& box, const btCollisionObject& capsule) {
    constexpr float kSure = 0.01f;
    const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
    const auto& capsuleShape = static_cast<const btCapsuleShape&>(*capsule.getCollisionShape());
    btVector3 end(0, 0, 0);
    end[capsuleShape.getUpAxis()] = capsuleShape.getHalfHeight();
    const btTransform toBox = box.getWorldTransform().inverseTimes(capsule.getWorldTransform());
    const btVector3 p0 = toBox(end), p1 = toBox(-end);
    const btVector3 half = boxShape.getHalfExtentsWithMargin();
    const float radius = capsuleShape.getRadius();
    // The axis's ends and its point nearest the box's centre.
    const btVector3 along = p1 - p0;
    const float length2 = along.length2();
    const float t = length2 > 0 ? std::clamp(-p0.dot(along) / length2, 0.0f, 1.0f) : 0.0f;
    const float nearest = std::min({outside(p0, half), outside(p1, half), outside(p0 + along * t, half)});
    if (nearest <= radius - kSure) return Overlap::Touching;
    float gap = 0;
    for (int axis = 0; axis < 3; ++axis)
        gap = std::max({gap, std::min(p0[axis], p1[axis]) - half[axis], -half[axis] - std::max(p0[axis], p1[axis])});
    return gap >= radius + kTouchDistance + kSure ? Overlap::Apart : Overlap::Unsure;
}

// Two boxes, answered when one's centre lies inside the other by more than kSure, or when they
// are further apart than the touch distance along one of either's axes.
Overlap boxAgainstBox(const btCollisionObject& a, const btCollisionObject& b) {
    constexpr float kSure = 0.01f;
    const btVector3 halfA = static_cast<const btBoxShape&>(*a.getCollisionShape()).getHalfExtentsWithMargin();
    const btVector3 halfB = static_cast<const btBoxShape&>(*b.getCollisionShape()).getHalfExtentsWithMargin();
    const btTransform& placeA = a.getWorldTransform();
    const btTransform& placeB = b.getWorldTransform();
    auto inside = [&](const btVector3& p, const btVector3& half) {
        return std::fabs(p.x()) < half.x() - kSure && std::fabs(p.y()) < half.y() - kSure &&
               std::fabs(p.z()) < half.z() - kSure;
    };
    if (inside(placeA.invXform(placeB.getOrigin()), halfA) || inside(placeB.invXform(placeA.getOrigin()), halfB))
        return Overlap::Touching;
    const btVector3 between = placeB.getOrigin() - placeA.getOrigin();
    const btMatrix3x3& axesA = placeA.getBasis();
    const btMatrix3x3& axesB = placeB.getBasis();
    // How far a box reaches along a unit axis from its centre.
    auto reach = [](const btMatrix3x3& axes, const btVector3& half, const btVector3& axis) {
        return std::fabs(axes.getColumn(0).dot(axis)) * half.x() + std::fabs(axes.getColumn(1).dot(axis)) * half.y() +
               std::fabs(axes.getColumn(2).dot(axis)) * half.z();
    };
    for (int i = 0; i < 6; ++i) {
        const btVector3 axis = i < 3 ? axesA.getColumn(i) : axesB.getColumn(i - 3);
        const float gap = std::fabs(between.dot(axis)) - reach(axesA, halfA, axis) - reach(axesB, halfB, axis);
        if (gap >= kTouchDistance + kSure) return Overlap::Apart;
    }
    return Overlap::Unsure;
}

Overlap quickOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
    if (ta == BOX_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE) return capsuleAgainstBox(a, b);
    if (tb == BOX_SHAPE_PROXYTYPE && ta == CAPSULE_SHAPE_PROXYTYPE) return capsuleAgainstBox(b, a);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return boxAgainstBox(a, b);
    return Overlap::Unsure;
}

// The touch the narrowphase would have found, at the first object's origin and depth 0 (the
// place and normal of a trigger's points are never read).
void addTouch(btPersistentManifold& manifold, const btCollisionObject& a) {
    const btVector3 at = a.getWorldTransform().getOrigin();
    btManifoldPoint point(manifold.getBody0()->getWorldTransform().invXform(at),
                          manifold.getBody1()->getWorldTransform().invXform(at), btVector3(0, 1, 0), 0);
    point.m_positionWorldOnA = at;
    point.m_positionWorldOnB = at;
    manifold.addManifoldPoint(point);
}

} // namespace

bool TriggerPenetration::calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a,
                                      const btConvexShape* b, const btTransform& ta, const btTransform& tb,
                                      btVector3& axis, btVector3& onA, btVector3& onB, btIDebugDraw* draw) {
    if (a->getUserIndex() == kTriggerShape || b->getUserIndex() == kTriggerShape) {
        // The cores (the shapes less their margins) overlap: the shapes touch.
        const btVector3 between = tb.getOrigin() - ta.getOrigin();
        btGjkEpaSolver2::sResults cores;
        if (!btGjkEpaSolver2::Distance(a, ta, b, tb, between, cores) &&
            cores.status == btGjkEpaSolver2::sResults::Penetrating) {
            axis = between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
            onA = onB = (ta.getOrigin() + tb.getOrigin()) * 0.5f;
            return true;
        }
    }
    return epa_.calcPenDepth(simplex, a, b, ta, tb, axis, onA, onB, draw);
}

CollisionConfiguration::CollisionConfiguration() {
    // Every convex pair's algorithm, also inside compounds and against triangles, is made by this
    // function, and none is made before the world exists.
    static_cast<btConvexConvexAlgorithm::CreateFunc*>(m_convexConvexCreateFunc)->m_pdSolver = &penetration_;
}

CollisionDispatcher::CollisionDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(nearCallback);
}

void CollisionDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Points kept from earlier steps would let a trigger touch what has left it. Pairs the
    // dispatcher skips (both sides asleep) keep theirs, and so keep touching.
    if (pair.m_algorithm && (isTrigger(a) || isTrigger(b)) && dispatcher.needsCollision(&a, &b)) {
        btManifoldArray& manifolds = static_cast<CollisionDispatcher&>(dispatcher).manifolds_;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i)
            manifolds[i]->clearManifold();
        // Two convex shapes have one manifold for the pair's life, made at its first test, so
        // a test can be left out without changing Bullet's manifolds. Compounds and meshes make
        // and drop theirs as their parts meet.
        const bool convex = a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex();
        if (convex && manifolds.size() == 1) {
            const Overlap overlap = quickOverlap(a, b);
            if (overlap == Overlap::Touching) addTouch(*manifolds[0], a);
            if (overlap != Overlap::Unsure) return;
        }
    }
    defaultNearCallback(pair, dispatcher, info);
}

} // namespace seaside
