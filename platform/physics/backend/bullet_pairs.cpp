// The collision setup of the Bullet world: the narrowphase of pairs with a trigger, which only
// ever asks whether the two shapes touch in this step.
#include "platform/physics/backend/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace seaside {
namespace {

bool isTrigger(const btCollisionObject& object) {
    return object.getUserIndex() == kColliderRecord &&
           static_cast<const ColliderRecord*>(object.getUserPointer())->trigger;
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
    }
    defaultNearCallback(pair, dispatcher, info);
}

} // namespace seaside
