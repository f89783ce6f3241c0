// Construction, gravity, the collision matrix and the pair filter of the Bullet world.
#include "platform/physics/backend/bullet_world.h"

#include "platform/core/log.h"
#include "platform/physics/backend/bullet_vehicle.h"
#include "platform/physics/material.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <string>

namespace seaside {
namespace {

// Below this sliding speed (m/s) the static friction of the materials holds.
constexpr float kStickingSpeed = 0.01f;
// Used for a side whose collider has no material, or that has no collider record at all; two such
// sides average to 0.6 again.
constexpr float kDefaultFriction = 0.6f;

// Friction and bounciness of a contact: each side's material (static friction while the
// surfaces stick, dynamic while they slide), averaged.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    // Velocity of the surface at the contact, spin included, which is why the point is passed
    // relative to the centre of mass. An object that is not a rigid body counts as still.
    auto pointVelocity = [](const btCollisionObject* object, const btVector3& at) {
        const btRigidBody* body = btRigidBody::upcast(object);
        return body ? body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition())
                    : btVector3(0, 0, 0);
    };
    btVector3 relative = pointVelocity(a->getCollisionObject(), point.getPositionWorldOnA()) -
                         pointVelocity(b->getCollisionObject(), point.getPositionWorldOnB());
    const btVector3& n = point.m_normalWorldOnB;
    // Taking away the part along the normal leaves the tangential speed, so a hard head-on impact
    // still counts as sticking. With an upward normal, (0.006, -3, 0) leaves 0.006 m/s, and its
    // square 0.000036 is below 0.0001. Squares are compared to spare a root.
    const bool sliding = (relative - n * relative.dot(n)).length2() > kStickingSpeed * kStickingSpeed;
    auto surface = [&](const btCollisionObject* object, int index, float& friction, float& bounce) {
        const ColliderRecord* record = PhysicsBackend::colliderOf(object, index);
        const PhysicsMaterial* material = record ? record->collider->material() : nullptr;
        friction =
            material ? (sliding ? material->dynamicFriction : material->staticFriction) : kDefaultFriction;
        bounce = material ? material->bounciness : 0.0f;
    };
    float frictionA, bounceA, frictionB, bounceB;
    surface(a->getCollisionObject(), indexA, frictionA, bounceA);
    surface(b->getCollisionObject(), indexB, frictionB, bounceB);
    // These replace the product of the two sides that Bullet puts in the point by default: 0.8
    // against a side without material gives 0.7.
    point.m_combinedFriction = (frictionA + frictionB) * 0.5f;
    point.m_combinedRestitution = (bounceA + bounceB) * 0.5f;
    return true;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

PhysicsBackend::PhysicsBackend() {
    // One row of 32 bits per layer, all set: every layer collides with every other until
    // setLayersCollide clears a bit.
    std::fill(std::begin(collides_), std::end(collides_), 0xFFFFFFFFu);
    world_.setGravity(gravity_);
    // Static colliders update their bounds when they move; sleeping bodies do not move.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    emptyShape_ = std::make_unique<btCompoundShape>();
    // This hook is one global for the whole process, so combineMaterials keeps no state of a
    // backend. Bullet calls it only when one of the two objects carries
    // CF_CUSTOM_MATERIAL_CALLBACK, the flag in kOurFlags.
    gContactAddedCallback = combineMaterials;
}

// The record tables are declared after world_ and so are destroyed before it; without these
// removals the world would be left with pointers to freed objects. Clearing record_ keeps the
// components from reaching a freed record.
PhysicsBackend::~PhysicsBackend() {
    // The engine takes every object out before the world goes; whatever is left leaves quietly.
    for (auto& body : bodies_) {
        if (body->inWorld) world_.removeRigidBody(body->rigidBody.get());
        body->body->record_ = nullptr;
    }
    for (auto& collider : colliders_) {
        if (collider->object) world_.removeCollisionObject(collider->object.get());
        collider->collider->record_ = nullptr;
    }
}

btRigidBody* PhysicsBackend::bulletBody(const RigidBody& body) {
    return body.record_ ? body.record_->rigidBody.get() : nullptr;
}

Vector3 PhysicsBackend::gravity() const {
    return fromBt(gravity_);
}

void PhysicsBackend::setGravity(const Vector3& gravity) {
    gravity_ = toBt(gravity);
    world_.setGravity(gravity_);
    // Bullet's setGravity hands the new value only to awake bodies in the world, whereas this walk
    // covers every record, asleep or out of the world too.
    for (auto& body : bodies_)
        applyBodySettings(*body);
}

void PhysicsBackend::setLayersCollide(int a, int b, bool collide) {
    // Beyond 31 the row index would leave the array and the shift would be undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("Collision matrix: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be in 0..31");
        return;
    }
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        // Both halves of the matrix are written because layersCollide reads only the row of its
        // first argument. For layers 3 and 5, row 3 gets bit 5 (32) and row 5 gets bit 3 (8).
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
    refilterAll();
}

ColliderRecord* PhysicsBackend::colliderOf(const btCollisionObject* object, int child) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderRecord)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyRecord) return nullptr;
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    if (body->solids.empty()) return nullptr;
    // Without a compound the body's shape is its one collider's, so the child index has no meaning
    // here and is ignored.
    if (!body->compound) return body->solids.front();
    return child >= 0 && child < static_cast<int>(body->solids.size()) ? body->solids[child] : nullptr;
}

bool PhysicsBackend::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return backend_.mayInteract(*static_cast<btCollisionObject*>(a->m_clientObject),
                                *static_cast<btCollisionObject*>(b->m_clientObject));
}

bool PhysicsBackend::mayInteract(const btCollisionObject& a, const btCollisionObject& b) const {
    struct Side {
        const BodyRecord* body = nullptr;
        bool trigger = false;
        int layer = 0;
        bool known = false;
    };
    // A body's object answers with the body's layer, whatever its solid colliders have; a trigger
    // has its own object and keeps its own layer, even on a body.
    auto side = [](const btCollisionObject& object) {
        Side s;
        if (object.getUserIndex() == kBodyRecord) {
            s.body = static_cast<const BodyRecord*>(object.getUserPointer());
            s.layer = s.body->layer;
            s.known = true;
        } else if (object.getUserIndex() == kColliderRecord) {
            auto* record = static_cast<const ColliderRecord*>(object.getUserPointer());
            s.body = record->body;
            s.trigger = record->trigger;
            s.layer = record->layer;
            s.known = true;
        }
        return s;
    };
    const Side sa = side(a), sb = side(b);
    // Objects of platform code (vehicles) collide by Bullet's own rules.
    if (!sa.known || !sb.known) return true;
    // A trigger on a body never reports that body's own solid colliders.
    if (sa.body && sa.body == sb.body) return false;
    if (!layersCollide(sa.layer, sb.layer)) return false;
    // Two colliders without a body are never paired, even when one is a trigger.
    if (!sa.body && !sb.body) return false;
    // Decided before the test for a dynamic body, so a kinematic body still sets off triggers.
    if (sa.trigger || sb.trigger) return true;
    // A contact needs a body that moves under physics.
    auto dynamic = [](const BodyRecord* body) { return body && !body->rigidBody->isKinematicObject(); };
    return dynamic(sa.body) || dynamic(sb.body);
}

// The all-embracing group and mask replace Bullet's defaults, which would sort static objects into
// a group of their own. Rigid bodies need addRigidBody, or the world would not simulate them.
void PhysicsBackend::addObject(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object))
        world_.addRigidBody(body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    else
        world_.addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsBackend::refilter(btCollisionObject& object) {
    // The broadphase asks the filter only when a pair appears: out and in again asks anew.
    if (auto* body = btRigidBody::upcast(&object))
        world_.removeRigidBody(body);
    else
        world_.removeCollisionObject(&object);
    addObject(object);
}

void PhysicsBackend::refilterAll() {
    for (auto& body : bodies_)
        if (body->inWorld) refilter(*body->rigidBody);
    // Solid colliders of a body have no object of their own; they were refiltered with the body
    // above.
    for (auto& collider : colliders_)
        if (collider->object) refilter(*collider->object);
}

} // namespace seaside
