// Sections: conversions and materials; construction; colliders; bodies; the step; events; queries.
#include "platform/physics/backend/bullet_world.h"

#include "platform/physics/backend/bullet_vehicle.h"
#include "platform/core/engine.h"
#include "platform/core/fault.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/material.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {

// A pair counts as touching while its closest points are at most this far apart (metres), so a
// resting contact does not flicker.
constexpr float kTouchDistance = 0.005f;
// Below this sliding speed (m/s) the static friction of the materials holds.
constexpr float kStickingSpeed = 0.01f;
constexpr float kDefaultFriction = 0.6f;
constexpr float kMinimumMass = 1e-7f;
constexpr float kMaximumMass = 1e9f;

btVector3 toBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
Vector3 absolute(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string describe(const Collider& collider) {
    return collider.type().shortName + " on '" + collider.object().name() + "'";
}

// Friction and bounciness of a contact: each side's material (static friction while the
// surfaces stick, dynamic while they slide), averaged.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    auto pointVelocity = [](const btCollisionObject* object, const btVector3& at) {
        const btRigidBody* body = btRigidBody::upcast(object);
        return body ? body->getVelocityInLocalPoint(at - body->getCenterOfMassPosition())
                    : btVector3(0, 0, 0);
    };
    btVector3 relative = pointVelocity(a->getCollisionObject(), point.getPositionWorldOnA()) -
                         pointVelocity(b->getCollisionObject(), point.getPositionWorldOnB());
    const btVector3& n = point.m_normalWorldOnB;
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
    point.m_combinedFriction = (frictionA + frictionB) * 0.5f;
    point.m_combinedRestitution = (bounceA + bounceB) * 0.5f;
    return true;
}

constexpr int kOurFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

template <class Visit> void forSubtree(SceneObject& root, Visit&& visit) {
    if (!visit(root)) return;
    for (Transform* child : root.transform().children())
        forSubtree(child->object(), visit);
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

PhysicsBackend::PhysicsBackend() {
    std::fill(std::begin(collides_), std::end(collides_), 0xFFFFFFFFu);
    world_.setGravity(gravity_);
    // Static colliders update their bounds when they move; sleeping bodies do not move.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    emptyShape_ = std::make_unique<btCompoundShape>();
    gContactAddedCallback = combineMaterials;
    silentTypes_ = {&Registry::typeOf<RigidBody>(), &Registry::typeOf<BoxCollider>(),
                    &Registry::typeOf<SphereCollider>(), &Registry::typeOf<CapsuleCollider>(),
                    &Registry::typeOf<MeshCollider>()};
}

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
    for (auto& body : bodies_)
        applyBodySettings(*body);
}

void PhysicsBackend::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("Collision matrix: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be in 0..31");
        return;
    }
    if (layersCollide(a, b) == collide) return;
    if (collide) {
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
    if (sa.body && sa.body == sb.body) return false;
    if (!layersCollide(sa.layer, sb.layer)) return false;
    if (!sa.body && !sb.body) return false;
    if (sa.trigger || sb.trigger) return true;
    // A contact needs a body that moves under physics.
    auto dynamic = [](const BodyRecord* body) { return body && !body->rigidBody->isKinematicObject(); };
    return dynamic(sa.body) || dynamic(sb.body);
}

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
    for (auto& collider : colliders_)
        if (collider->object) refilter(*collider->object);
}

// ---- Colliders ----------------------------------------------------------------------------------

bool PhysicsBackend::buildShape(ColliderRecord& record, bool forBody) {
    Collider& collider = *record.collider;
    const Vector3 scale = absolute(collider.transform().lossyScale());
    record.scale = collider.transform().lossyScale();
    record.shapeForBody = forBody;
    record.meshArray.reset();
    std::unique_ptr<btCollisionShape> shape;
    auto fail = [&](const std::string& why) {
        Log::error(describe(collider) + " takes no part in physics: " + why);
        record.shape.reset();
        return false;
    };

    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        const Vector3 half = Vector3::scale(absolute(box->size()), scale) * 0.5f;
        if (!finite(half)) return fail("its size is not a finite number");
        auto boxShape = std::make_unique<btBoxShape>(toBt(half));
        // The margin lies inside the box; thin boxes need a thinner one.
        const float thinnest = std::min({half.x, half.y, half.z});
        boxShape->setMargin(std::min(0.04f, thinnest * 0.2f));
        shape = std::move(boxShape);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
        const float radius = std::fabs(sphere->radius()) * std::max({scale.x, scale.y, scale.z});
        if (!std::isfinite(radius)) return fail("its radius is not a finite number");
        shape = std::make_unique<btSphereShape>(radius);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
        const int axis = static_cast<int>(capsule->direction());
        const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
        const float across = axis == 0   ? std::max(scale.y, scale.z)
                             : axis == 1 ? std::max(scale.x, scale.z)
                                         : std::max(scale.x, scale.y);
        const float radius = std::fabs(capsule->radius()) * across;
        const float cylinder = std::max(0.0f, std::fabs(capsule->height()) * along - 2 * radius);
        if (!std::isfinite(radius) || !std::isfinite(cylinder))
            return fail("its size is not a finite number");
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
        const auto& vertices = mesh->vertices();
        const auto& triangles = mesh->triangles();
        if (vertices.empty()) return fail("its mesh has no vertices");
        record.meshVertices.clear();
        for (const Vector3& v : vertices) {
            if (!finite(v)) return fail("a vertex of its mesh is not a finite number");
            record.meshVertices.push_back(toBt(Vector3::scale(v, collider.transform().lossyScale())));
        }
        record.meshIndices.clear();
        size_t dropped = triangles.size() % 3;
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int32_t t[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
            if (std::any_of(std::begin(t), std::end(t),
                            [&](int32_t v) { return v < 0 || v >= static_cast<int32_t>(vertices.size()); })) {
                dropped += 3;
                continue;
            }
            record.meshIndices.insert(record.meshIndices.end(), std::begin(t), std::end(t));
        }
        if (dropped > 0)
            Log::error(describe(collider) + ": " + std::to_string(dropped) +
                       " triangle indices name no vertex of its " + std::to_string(vertices.size()) +
                       " or make no whole triangle; those triangles are left out");
        if (mesh->convex() || forBody) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const btVector3& v : record.meshVertices)
                hull->addPoint(v, false);
            // A hull's margin lies outside it: keep it thin so the mesh keeps its size.
            hull->setMargin(0.01f);
            hull->recalcLocalAabb();
            shape = std::move(hull);
        } else {
            if (record.meshIndices.empty()) return fail("its concave mesh has no whole triangle");
            record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), 3 * sizeof(int),
                static_cast<int>(record.meshVertices.size()), &record.meshVertices[0][0], sizeof(btVector3));
            shape = std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
        }
    } else {
        return fail("its shape is unknown to the physics backend");
    }
    record.shape = std::move(shape);
    return true;
}

BodyRecord* PhysicsBackend::ownerFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (const RigidBody* body = t->object().getComponent<RigidBody>(); body && body->record_)
            return body->record_;
    return nullptr;
}

btTransform PhysicsBackend::bodyFrame(const BodyRecord& body, const Vector3& position,
                                      const Quaternion& rotation) const {
    return btTransform(toBt(rotation), toBt(position + rotation * body.body->centerOfMass()));
}

btTransform PhysicsBackend::colliderLocal(const ColliderRecord& record, const BodyRecord& body) const {
    const Collider& collider = *record.collider;
    const Transform& own = collider.transform();
    const Vector3 scaledCenter = Vector3::scale(own.lossyScale(), collider.center());
    if (&collider.object() == &body.body->object())
        return btTransform(btQuaternion::getIdentity(), toBt(scaledCenter - body.body->centerOfMass()));
    const Transform& bodyTransform = body.body->transform();
    const btTransform frame = bodyFrame(body, bodyTransform.position(), bodyTransform.rotation());
    const btTransform world(toBt(own.rotation()), toBt(own.transformPoint(collider.center())));
    return frame.inverse() * world;
}

void PhysicsBackend::placeStatic(ColliderRecord& record) {
    const Collider& collider = *record.collider;
    record.placedPosition = collider.transform().transformPoint(collider.center());
    record.placedRotation = collider.transform().rotation();
    record.object->setWorldTransform(btTransform(toBt(record.placedRotation), toBt(record.placedPosition)));
}

void PhysicsBackend::placeTrigger(ColliderRecord& record) {
    record.object->setWorldTransform(record.body->rigidBody->getWorldTransform() * record.local);
}

void PhysicsBackend::attach(ColliderRecord& record, BodyRecord* body) {
    record.body = body;
    const bool forBody = body != nullptr;
    if (record.shapeForBody != forBody && dynamic_cast<MeshCollider*>(record.collider) &&
        !buildShape(record, forBody))
        return;
    record.layer = record.collider->object().layer();
    record.placedParent = record.collider->transform().parent();
    if (body && !record.trigger) {
        const Transform& t = record.collider->transform();
        record.placedLocalPosition = t.localPosition();
        record.placedLocalRotation = t.localRotation();
        record.placedLocalScale = t.localScale();
        body->solids.insert(std::upper_bound(body->solids.begin(), body->solids.end(), &record,
                                             [](auto* a, auto* b) { return a->id < b->id; }),
                            &record);
        body->needsRebuild = true;
        return;
    }
    record.object = std::make_unique<btCollisionObject>();
    record.object->setCollisionShape(record.shape.get());
    record.object->setUserPointer(&record);
    record.object->setUserIndex(kColliderRecord);
    int flags = record.object->getCollisionFlags() | kOurFlags;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    record.object->setCollisionFlags(flags);
    if (body) {
        record.local = colliderLocal(record, *body);
        body->triggers.push_back(&record);
        placeTrigger(record);
        // It follows its body every step, so its bounds are refreshed every step too.
        record.object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        placeStatic(record);
        // Static bounds change only when the collider is moved (syncBeforeStep).
        record.object->forceActivationState(ISLAND_SLEEPING);
    }
    addObject(*record.object);
}

bool PhysicsBackend::detach(ColliderRecord& record) {
    bool rebuild = false;
    if (record.object) {
        world_.removeCollisionObject(record.object.get());
        record.object.reset();
    }
    if (BodyRecord* body = record.body) {
        std::erase(body->triggers, &record);
        if (std::erase(body->solids, &record) > 0) rebuild = body->needsRebuild = true;
    }
    record.body = nullptr;
    return rebuild;
}

void PhysicsBackend::addCollider(Collider& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& record = *owned;
    record.collider = &collider;
    record.trigger = collider.isTrigger();
    BodyRecord* body = ownerFor(collider);
    if (!buildShape(record, body != nullptr)) return;
    record.id = nextId_++;
    collider.record_ = &record;
    colliders_.add(std::move(owned));
    attach(record, body);
    if (body && body->needsRebuild) rebuildBody(*body);
}

void PhysicsBackend::removeCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    endPairsOf(*record);
    // endPairsOf may have run component code that removed it already.
    if (collider.record_ != record) return;
    BodyRecord* body = record->body;
    if (detach(*record) && body) rebuildBody(*body);
    collider.record_ = nullptr;
    colliders_.erase(record->id);
}

void PhysicsBackend::colliderChanged(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) {
        // A shape that failed may work now.
        if (collider.isActiveAndEnabled()) addCollider(collider);
        return;
    }
    if (record->trigger != collider.isTrigger()) {
        // A different kind of pair: the old pairs end, new ones begin at the next step.
        removeCollider(collider);
        if (collider.isActiveAndEnabled()) addCollider(collider);
        return;
    }
    refreshShape(*record);
}

void PhysicsBackend::refreshShape(ColliderRecord& record) {
    Collider& collider = *record.collider;
    BodyRecord* body = record.body;
    // The body lets go of the old shape before it is replaced.
    if (detach(record) && body) rebuildBody(*body);
    if (!buildShape(record, body != nullptr)) {
        removeCollider(collider);
        return;
    }
    attach(record, body);
    if (body && body->needsRebuild) rebuildBody(*body);
}

// ---- Bodies -------------------------------------------------------------------------------------

void PhysicsBackend::addBody(RigidBody& body) {
    if (body.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.body = &body;
    record.id = nextId_++;
    record.layer = body.object().layer();
    const float mass = body.mass();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, emptyShape_.get(), btVector3(0, 0, 0));
    record.rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *record.rigidBody;
    rb.setUserPointer(&record);
    rb.setUserIndex(kBodyRecord);
    rb.setCollisionFlags(rb.getCollisionFlags() | kOurFlags);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Drag is applied by the step itself, with its own rule.
    rb.setDamping(0, 0);
    const Transform& t = body.transform();
    record.writtenPosition = t.position();
    record.writtenRotation = t.rotation();
    const btTransform frame = bodyFrame(record, record.writtenPosition, record.writtenRotation);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    body.record_ = &record;
    bodies_.add(std::move(owned));

    // The colliders below it down to the next body move with it now.
    std::vector<BodyRecord*> losers;
    forSubtree(body.object(), [&](SceneObject& object) {
        if (&object != &body.object())
            if (const RigidBody* nested = object.getComponent<RigidBody>(); nested && nested->record_)
                return false;
        for (const auto& component : object.components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->record_) {
                ColliderRecord& c = *collider->record_;
                BodyRecord* previous = c.body;
                if (detach(c) && previous) losers.push_back(previous);
                attach(c, &record);
            }
        return true;
    });
    rebuildBody(record);
    if (!body.isKinematic()) {
        rb.setLinearVelocity(toBt(body.velocity_) * rb.getLinearFactor());
        rb.setAngularVelocity(toBt(body.angularVelocity_) * rb.getAngularFactor());
    }
    std::sort(losers.begin(), losers.end());
    losers.erase(std::unique(losers.begin(), losers.end()), losers.end());
    for (BodyRecord* loser : losers)
        rebuildBody(*loser);
}

void PhysicsBackend::removeBody(RigidBody& body) {
    BodyRecord* record = body.record_;
    if (!record) return;
    btRigidBody& rb = *record->rigidBody;
    if (!body.isKinematic()) {
        body.velocity_ = fromBt(rb.getLinearVelocity());
        body.angularVelocity_ = fromBt(rb.getAngularVelocity());
    }
    if (record->inWorld) world_.removeRigidBody(&rb);
    record->inWorld = false;
    body.record_ = nullptr;

    // Its colliders that stay in the world move with the next body up, or become static.
    std::vector<ColliderRecord*> colliders = record->solids;
    colliders.insert(colliders.end(), record->triggers.begin(), record->triggers.end());
    std::sort(colliders.begin(), colliders.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderRecord* c : colliders)
        detach(*c);
    std::vector<BodyRecord*> gainers;
    for (ColliderRecord* c : colliders) {
        const Collider& collider = *c->collider;
        // Leaving too (its object is going inactive): it is taken out on its own deactivation.
        if (!collider.enabled() || !collider.object().activeInHierarchy()) continue;
        BodyRecord* owner = ownerFor(collider);
        attach(*c, owner);
        if (owner) gainers.push_back(owner);
    }
    std::sort(gainers.begin(), gainers.end());
    gainers.erase(std::unique(gainers.begin(), gainers.end()), gainers.end());
    for (BodyRecord* gainer : gainers)
        rebuildBody(*gainer);
    bodies_.erase(record->id);
}

void PhysicsBackend::rebuildBody(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    if (body.inWorld) world_.removeRigidBody(&rb);
    body.needsRebuild = false;
    body.compound.reset();
    for (ColliderRecord* c : body.solids)
        c->local = colliderLocal(*c, body);
    const bool alone = body.solids.size() == 1 && body.solids[0]->local.getOrigin().length2() == 0 &&
                       body.solids[0]->local.getRotation() == btQuaternion::getIdentity();
    if (alone) {
        rb.setCollisionShape(body.solids[0]->shape.get());
    } else if (body.solids.empty()) {
        rb.setCollisionShape(emptyShape_.get());
    } else {
        body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
        for (ColliderRecord* c : body.solids)
            body.compound->addChildShape(c->local, c->shape.get());
        rb.setCollisionShape(body.compound.get());
    }
    for (ColliderRecord* c : body.triggers) {
        c->local = colliderLocal(*c, body);
        placeTrigger(*c);
    }
    applyBodySettings(body);
    addObject(rb);
    body.inWorld = true;
}

void PhysicsBackend::bodySettingsChanged(BodyRecord& body) {
    const bool kinematicChanged = body.rigidBody->isKinematicObject() != body.body->isKinematic();
    applyBodySettings(body);
    // Kinematic and dynamic bodies pair differently.
    if (kinematicChanged && body.inWorld) refilter(*body.rigidBody);
}

void PhysicsBackend::applyBodySettings(BodyRecord& record) {
    const RigidBody& body = *record.body;
    btRigidBody& rb = *record.rigidBody;
    int flags = rb.getCollisionFlags();
    if (body.isKinematic()) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const btCollisionShape* shape = rb.getCollisionShape();
        const float mass = body.mass();
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        const bool solid =
            shape != emptyShape_.get() && !shape->isConcave() &&
            !(shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0);
        if (solid) shape->calculateLocalInertia(mass, inertia);
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 0) || !std::isfinite(inertia[i])) inertia[i] = mass * 1e-4f;
        rb.setMassProps(mass, inertia);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        const float threshold = body.sleepThreshold() > 0 ? body.sleepThreshold() : 0.0f;
        rb.setSleepingThresholds(threshold, threshold);
    }
    rb.updateInertiaTensor();
    rb.setGravity(body.useGravity() && !body.isKinematic() ? gravity_ : btVector3(0, 0, 0));
    const RigidBodyConstraints c = body.constraints();
    auto free = [&](RigidBodyConstraints frozen) { return hasConstraint(c, frozen) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidBodyConstraints::FreezePositionX),
                                 free(RigidBodyConstraints::FreezePositionY),
                                 free(RigidBodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidBodyConstraints::FreezeRotationX),
                                  free(RigidBodyConstraints::FreezeRotationY),
                                  free(RigidBodyConstraints::FreezeRotationZ)));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

bool PhysicsBackend::movedSinceWrite(const BodyRecord& body) {
    const Transform& t = body.body->transform();
    return t.position() != body.writtenPosition || t.rotation() != body.writtenRotation;
}

void PhysicsBackend::followTransform(BodyRecord& body) {
    if (movedSinceWrite(body)) teleport(body);
}

void PhysicsBackend::teleport(BodyRecord& body) {
    const Transform& t = body.body->transform();
    body.writtenPosition = t.position();
    body.writtenRotation = t.rotation();
    const btTransform frame = bodyFrame(body, body.writtenPosition, body.writtenRotation);
    btRigidBody& rb = *body.rigidBody;
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    for (ColliderRecord* c : body.triggers)
        placeTrigger(*c);
    if (body.inWorld) {
        rb.activate(true);
        world_.updateSingleAabb(&rb);
        for (ColliderRecord* c : body.triggers)
            world_.updateSingleAabb(c->object.get());
    }
}

// ---- The step -----------------------------------------------------------------------------------

void PhysicsBackend::step(float seconds) {
    ++stepCount_;
    syncBeforeStep(seconds);
    if (vehicles_) vehicles_->step(seconds);
    world_.stepSimulation(seconds, 0, seconds);
    writeBack();
    collectEvents();
    for (size_t i = 0; i < events_.size(); ++i)
        deliver(events_[i]);
}

void PhysicsBackend::syncBeforeStep(float seconds) {
    // Colliders first: a changed scale or layer, a moved static collider, a collider moved
    // relative to its body.
    std::vector<ColliderRecord*> reshaped, reparented;
    for (auto& owned : colliders_) {
        ColliderRecord& record = *owned;
        const Collider& collider = *record.collider;
        const Transform& t = collider.transform();
        if (!record.body && !record.object) {
            // Left without a place by its body's departure while a hook kept it active.
            if (collider.isActiveAndEnabled()) {
                BodyRecord* owner = ownerFor(collider);
                attach(record, owner);
                if (owner) owner->needsRebuild = true;
            }
            continue;
        }
        if (t.parent() != record.placedParent) {
            // Under another parent it may belong to another body, or to none.
            reparented.push_back(&record);
            continue;
        }
        if (t.lossyScale() != record.scale) {
            reshaped.push_back(&record);
            continue;
        }
        if (collider.object().layer() != record.layer) {
            record.layer = collider.object().layer();
            if (record.object) refilter(*record.object);
        }
        if (!record.body) {
            if (t.transformPoint(collider.center()) != record.placedPosition ||
                t.rotation() != record.placedRotation) {
                placeStatic(record);
                world_.updateSingleAabb(record.object.get());
            }
        } else if (!record.trigger && &collider.object() != &record.body->body->object()) {
            if (t.localPosition() != record.placedLocalPosition ||
                t.localRotation() != record.placedLocalRotation ||
                t.localScale() != record.placedLocalScale) {
                record.placedLocalPosition = t.localPosition();
                record.placedLocalRotation = t.localRotation();
                record.placedLocalScale = t.localScale();
                record.body->needsRebuild = true;
            }
        }
    }
    for (ColliderRecord* record : reparented) {
        BodyRecord* previous = record->body;
        if (detach(*record) && previous) rebuildBody(*previous);
        BodyRecord* owner = ownerFor(*record->collider);
        attach(*record, owner);
        if (owner && owner->needsRebuild) rebuildBody(*owner);
    }
    for (ColliderRecord* record : reshaped)
        refreshShape(*record);

    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        RigidBody& component = *body.body;
        btRigidBody& rb = *body.rigidBody;
        if (component.object().layer() != body.layer) {
            body.layer = component.object().layer();
            if (body.inWorld) refilter(rb);
        }
        if (body.needsRebuild) rebuildBody(body);
        followTransform(body);
        if (body.hasMoveTarget && rb.isKinematicObject()) {
            // Bullet gives the body the velocity that takes it there in this step.
            rb.setWorldTransform(bodyFrame(body, body.movePosition, body.moveRotation));
            for (ColliderRecord* c : body.triggers)
                placeTrigger(*c);
        }
        if (!rb.isKinematicObject() && rb.isActive()) {
            const float linear = 1.0f / (1.0f + std::max(0.0f, component.drag()) * seconds);
            const float angular = 1.0f / (1.0f + std::max(0.0f, component.angularDrag()) * seconds);
            if (linear != 1.0f) rb.setLinearVelocity(rb.getLinearVelocity() * linear);
            if (angular != 1.0f) rb.setAngularVelocity(rb.getAngularVelocity() * angular);
        }
        body.velocityBeforeStep = rb.getLinearVelocity();
        if (!rb.isKinematicObject())
            for (ColliderRecord* c : body.triggers)
                placeTrigger(*c);
    }
}

void PhysicsBackend::writeBack() {
    for (auto& owned : bodies_) {
        BodyRecord& body = *owned;
        btRigidBody& rb = *body.rigidBody;
        const bool moved = rb.isKinematicObject() ? body.hasMoveTarget : rb.isActive();
        body.hasMoveTarget = false;
        if (!moved) continue;
        const btTransform& frame = rb.getWorldTransform();
        const Quaternion rotation = fromBt(frame.getRotation());
        Transform& t = body.body->transform();
        t.setRotation(rotation);
        t.setPosition(fromBt(frame.getOrigin()) - rotation * body.body->centerOfMass());
        // Read back, so rounding in the transform does not look like a move by someone else.
        body.writtenPosition = t.position();
        body.writtenRotation = t.rotation();
    }
}

// ---- Events -------------------------------------------------------------------------------------

Vector3 PhysicsBackend::velocityBefore(const ColliderRecord& record) const {
    if (!record.body) return {};
    const btRigidBody& rb = *record.body->rigidBody;
    return fromBt(rb.isKinematicObject() ? rb.getLinearVelocity() : record.body->velocityBeforeStep);
}

bool PhysicsBackend::heard(const ColliderRecord& record) const {
    auto listens = [&](const SceneObject& object) {
        for (const auto& component : object.components())
            if (std::find(silentTypes_.begin(), silentTypes_.end(), &component->type()) == silentTypes_.end())
                return true;
        return false;
    };
    const SceneObject& own = record.collider->object();
    if (listens(own)) return true;
    return record.body && &record.body->body->object() != &own && listens(record.body->body->object());
}

void PhysicsBackend::unlinkPartners(uint64_t a, uint64_t b) {
    auto unlink = [&](uint64_t from, uint64_t partner) {
        if (ColliderRecord* record = colliders_.find(from)) {
            auto& list = record->partners;
            if (auto at = std::find(list.begin(), list.end(), partner); at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
        }
    };
    unlink(a, b);
    unlink(b, a);
}

void PhysicsBackend::collectEvents() {
    touches_.clear();
    events_.clear();
    points_.clear();
    uint32_t order = 0;
    // The collider an object stands for whatever the point, or null for a compound body.
    auto single = [](const btCollisionObject* object) -> ColliderRecord* {
        if (object->getUserIndex() == kBodyRecord &&
            static_cast<const BodyRecord*>(object->getUserPointer())->compound)
            return nullptr;
        return colliderOf(object, -1);
    };
    const int manifolds = dispatcher_.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(i);
        const int contacts = manifold->getNumContacts();
        if (contacts == 0) continue;
        ColliderRecord* first = single(manifold->getBody0());
        ColliderRecord* second = single(manifold->getBody1());
        const bool compound = (!first && manifold->getBody0()->getUserIndex() == kBodyRecord) ||
                              (!second && manifold->getBody1()->getUserIndex() == kBodyRecord);
        if (!compound) {
            if (!first || !second || first == second) continue;
            for (int j = 0; j < contacts; ++j)
                if (manifold->getContactPoint(j).getDistance() <= kTouchDistance) {
                    touches_.push_back({keyOf(*first, *second), first, second, manifold, -1, order++});
                    break;
                }
            continue;
        }
        for (int j = 0; j < contacts; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > kTouchDistance) continue;
            ColliderRecord* a = colliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = colliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            touches_.push_back({keyOf(*a, *b), a, b, manifold, j, order++});
        }
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) {
        return a.key == b.key ? a.order < b.order : a.key < b.key;
    });

    for (size_t i = 0; i < touches_.size();) {
        const Touch& head = touches_[i];
        ColliderRecord& low = head.first->id < head.second->id ? *head.first : *head.second;
        ColliderRecord& high = &low == head.first ? *head.second : *head.first;
        auto [it, inserted] = pairs_.try_emplace(head.key);
        PairState& state = it->second;
        PendingEvent event;
        if (inserted) {
            state.low = low.collider;
            state.high = high.collider;
            state.volume = low.trigger || high.trigger;
            state.generation = ++generations_;
            low.partners.push_back(high.id);
            high.partners.push_back(low.id);
            event.kind = EventKind::Begin;
        } else {
            event.kind = EventKind::Stay;
        }
        state.seenStep = stepCount_;
        if (event.kind == EventKind::Stay && !heard(low) && !heard(high)) {
            while (i < touches_.size() && touches_[i].key == head.key)
                ++i;
            continue;
        }
        event.key = head.key;
        event.generation = state.generation;
        event.volume = state.volume;
        event.low = low.collider;
        event.high = high.collider;
        event.lowBody = low.body ? low.body->body : nullptr;
        event.highBody = high.body ? high.body->body : nullptr;
        event.pointsBegin = static_cast<uint32_t>(points_.size());
        Vector3 normalSum;
        auto add = [&](const Touch& touch, const btManifoldPoint& p) {
            // Bullet's normal points from the manifold's body 1 to its body 0.
            const Vector3 normal = fromBt(touch.first == &low ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            points_.push_back({fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), normal,
                               p.getDistance()});
            normalSum += normal;
            event.impulse += normal * p.getAppliedImpulse();
        };
        for (; i < touches_.size() && touches_[i].key == head.key; ++i) {
            const Touch& touch = touches_[i];
            if (touch.point >= 0) {
                add(touch, touch.manifold->getContactPoint(touch.point));
                continue;
            }
            for (int j = 0; j < touch.manifold->getNumContacts(); ++j)
                if (const btManifoldPoint& p = touch.manifold->getContactPoint(j);
                    p.getDistance() <= kTouchDistance)
                    add(touch, p);
        }
        event.pointsCount = static_cast<uint32_t>(points_.size()) - event.pointsBegin;
        event.normal = normalSum.normalized();
        event.relativeVelocity = velocityBefore(high) - velocityBefore(low);
        events_.push_back(event);
    }

    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep == stepCount_) {
            ++it;
            continue;
        }
        PendingEvent event;
        event.key = it->first;
        event.kind = EventKind::End;
        event.volume = it->second.volume;
        event.low = it->second.low;
        event.high = it->second.high;
        event.lowBody = event.low->attachedRigidBody();
        event.highBody = event.high->attachedRigidBody();
        events_.push_back(event);
        unlinkPartners(it->first.low, it->first.high);
        it = pairs_.erase(it);
    }
    std::sort(events_.begin(), events_.end(),
              [](const PendingEvent& a, const PendingEvent& b) { return a.key < b.key; });
}

void PhysicsBackend::endPairsOf(ColliderRecord& record) {
    if (record.partners.empty()) return;
    std::vector<PendingEvent> ended;
    const std::vector<uint64_t> partners = std::move(record.partners);
    record.partners.clear();
    for (uint64_t partner : partners) {
        const PairKey key = record.id < partner ? PairKey{record.id, partner} : PairKey{partner, record.id};
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        PendingEvent event;
        event.key = key;
        event.kind = EventKind::End;
        event.volume = it->second.volume;
        event.low = it->second.low;
        event.high = it->second.high;
        event.lowBody = event.low->attachedRigidBody();
        event.highBody = event.high->attachedRigidBody();
        ended.push_back(event);
        pairs_.erase(it);
        unlinkPartners(record.id, partner);
    }
    std::sort(ended.begin(), ended.end(),
              [](const PendingEvent& a, const PendingEvent& b) { return a.key < b.key; });
    for (const PendingEvent& event : ended)
        deliver(event);
}

namespace {

// Every active and enabled component of the collider's object, then of its body's object when
// that is another one. The list may grow during the walk; additions are visited too.
template <class Call> void forEachReceiver(Collider& own, RigidBody* ownBody, Call&& call) {
    auto visit = [&](SceneObject& object) {
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component* component = object.components()[i].get();
            // During a deactivation the object is inactive before each component's own hook.
            if (object.activeInHierarchy() && component->isActiveAndEnabled())
                guarded(component, [&] { call(*component); });
        }
    };
    visit(own.object());
    if (ownBody && &ownBody->object() != &own.object()) visit(ownBody->object());
}

} // namespace

void PhysicsBackend::deliver(const PendingEvent& event) {
    if (event.kind != EventKind::End) {
        // Ended meanwhile by component code that took a collider out.
        auto it = pairs_.find(event.key);
        if (it == pairs_.end() || it->second.generation != event.generation) return;
    }
    const std::span<const ContactPoint> lowPoints(points_.data() + event.pointsBegin, event.pointsCount);
    auto side = [&](Collider& own, RigidBody* ownBody, Collider& other, RigidBody* otherBody, bool flip) {
        if (event.volume) {
            const VolumeEvent volume{&other, otherBody, &other.object(), &own};
            forEachReceiver(own, ownBody, [&](Component& c) {
                switch (event.kind) {
                case EventKind::Begin:
                    c.onVolumeEnter(volume);
                    break;
                case EventKind::Stay:
                    c.onVolumeStay(volume);
                    break;
                case EventKind::End:
                    c.onVolumeExit(volume);
                    break;
                }
            });
            return;
        }
        Contact contact;
        contact.collider = &other;
        contact.body = otherBody;
        contact.object = otherBody ? &otherBody->object() : &other.object();
        contact.ownCollider = &own;
        if (flip) {
            flipped_.assign(lowPoints.begin(), lowPoints.end());
            for (ContactPoint& p : flipped_)
                p.normal = -p.normal;
            contact.points = flipped_;
        } else {
            contact.points = lowPoints;
        }
        contact.normal = flip ? -event.normal : event.normal;
        contact.relativeVelocity = flip ? -event.relativeVelocity : event.relativeVelocity;
        contact.impulse = flip ? -event.impulse : event.impulse;
        forEachReceiver(own, ownBody, [&](Component& c) {
            switch (event.kind) {
            case EventKind::Begin:
                c.onContactBegin(contact);
                break;
            case EventKind::Stay:
                c.onContactStay(contact);
                break;
            case EventKind::End:
                c.onContactEnd(contact);
                break;
            }
        });
    };
    side(*event.low, event.lowBody, *event.high, event.highBody, false);
    side(*event.high, event.highBody, *event.low, event.lowBody, true);
}

// ---- Queries ------------------------------------------------------------------------------------

bool PhysicsBackend::acceptsInQuery(const ColliderRecord& record, LayerMask mask, bool triggers) const {
    return mask.contains(record.collider->object().layer()) && (triggers || !record.trigger);
}

bool PhysicsBackend::mayQuery(const btCollisionObject& object, LayerMask mask, bool triggers) const {
    if (object.getUserIndex() == kColliderRecord)
        return acceptsInQuery(*static_cast<const ColliderRecord*>(object.getUserPointer()), mask, triggers);
    if (object.getUserIndex() != kBodyRecord) return false;
    const auto& solids = static_cast<const BodyRecord*>(object.getUserPointer())->solids;
    return std::any_of(solids.begin(), solids.end(),
                       [&](const ColliderRecord* c) { return acceptsInQuery(*c, mask, triggers); });
}

namespace {

RaycastHit hitOn(const ColliderRecord& record, const btVector3& point, const btVector3& normal,
                 float distance) {
    RaycastHit hit;
    hit.point = fromBt(point);
    hit.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = record.collider;
    hit.body = record.collider->attachedRigidBody();
    hit.object = &record.collider->object();
    return hit;
}

struct RayQuery : btCollisionWorld::RayResultCallback {
    RayQuery(const PhysicsBackend& backend, const btVector3& from, const btVector3& to, float length,
             LayerMask mask, bool triggers, bool all)
        : backend(backend), from(from), to(to), length(length), mask(mask), triggers(triggers), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* record = PhysicsBackend::colliderOf(result.m_collisionObject, child);
        if (!record || !backend.acceptsInQuery(*record, mask, triggers)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const btScalar fraction = result.m_hitFraction;
        RaycastHit hit = hitOn(*record, from.lerp(to, fraction), normal, fraction * length);
        m_collisionObject = result.m_collisionObject;
        if (all) {
            hits.push_back({hit, record->id});
            return m_closestHitFraction;
        }
        hits.assign(1, {hit, record->id});
        m_closestHitFraction = fraction;
        return fraction;
    }

    struct Found {
        RaycastHit hit;
        uint64_t id;
    };
    const PhysicsBackend& backend;
    btVector3 from, to;
    float length;
    LayerMask mask;
    bool triggers, all;
    std::vector<Found> hits;
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const PhysicsBackend& backend, const btVector3& from, const btVector3& to, LayerMask mask,
               bool triggers)
        : ClosestConvexResultCallback(from, to), backend(backend), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* record = PhysicsBackend::colliderOf(result.m_hitCollisionObject, child);
        if (!record || !backend.acceptsInQuery(*record, mask, triggers)) return m_closestHitFraction;
        found = record;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsBackend& backend;
    LayerMask mask;
    bool triggers;
    const ColliderRecord* found = nullptr;
};

struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const PhysicsBackend& backend, const btCollisionObject& probe, LayerMask mask, bool triggers)
        : backend(backend), probe(probe), mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return backend.mayQuery(*static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (point.getDistance() > 0) return 0;
        const bool probeIsA = a->getCollisionObject() == &probe;
        const ColliderRecord* record = PhysicsBackend::colliderOf(
            probeIsA ? b->getCollisionObject() : a->getCollisionObject(), probeIsA ? indexB : indexA);
        if (record && backend.acceptsInQuery(*record, mask, triggers)) found.push_back(record);
        return 0;
    }

    const PhysicsBackend& backend;
    const btCollisionObject& probe;
    LayerMask mask;
    bool triggers;
    std::vector<const ColliderRecord*> found;
};

} // namespace

namespace {

// Bullet tests rays against convex shapes by a convex cast, which loses short rays on boxes
// hundreds of metres long (a road seen by a wheel). Boxes, also inside compounds, are tested
// exactly here; every other shape goes to Bullet's own test.
class ExactBoxRayTest final : public btBroadphaseRayCallback {
public:
    ExactBoxRayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& results)
        : from_(from), to_(to), results_(results) {
        const btVector3 direction = (to - from).normalized();
        m_rayDirectionInverse.setValue(direction.x() == 0 ? BT_LARGE_FLOAT : 1 / direction.x(),
                                       direction.y() == 0 ? BT_LARGE_FLOAT : 1 / direction.y(),
                                       direction.z() == 0 ? BT_LARGE_FLOAT : 1 / direction.z());
        m_signs[0] = m_rayDirectionInverse.x() < 0;
        m_signs[1] = m_rayDirectionInverse.y() < 0;
        m_signs[2] = m_rayDirectionInverse.z() < 0;
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (results_.m_closestHitFraction == 0) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (results_.needsCollision(const_cast<btCollisionObject*>(object)->getBroadphaseHandle()))
            test(object, object->getCollisionShape(), object->getWorldTransform(), -1);
        return true;
    }

private:
    // Child is the index within the object's compound shape, -1 for the object's own shape.
    void test(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& place, int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            testBox(object, static_cast<const btBoxShape&>(*shape), place, child);
        } else if (shape->isCompound() && child < 0) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(object, compound.getChildShape(i), place * compound.getChildTransform(i), i);
        } else {
            btTransform start, end;
            start.setIdentity();
            start.setOrigin(from_);
            end.setIdentity();
            end.setOrigin(to_);
            ChildResults forward(results_, child);
            btCollisionObjectWrapper wrapper(nullptr, shape, object, place, -1, child);
            btCollisionWorld::rayTestSingleInternal(start, end, &wrapper, child < 0 ? results_ : forward);
        }
    }

    void testBox(const btCollisionObject* object, const btBoxShape& box, const btTransform& place, int child) {
        const btTransform toLocal = place.inverse();
        const btVector3 origin = toLocal * from_;
        const btVector3 along = toLocal.getBasis() * (to_ - from_);
        const btVector3 half = box.getHalfExtentsWithMargin();
        float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int enterAxis = -1;
        for (int axis = 0; axis < 3; ++axis) {
            if (along[axis] == 0) {
                if (std::fabs(origin[axis]) > half[axis]) return;
                continue;
            }
            float near = (-half[axis] - origin[axis]) / along[axis];
            float far = (half[axis] - origin[axis]) / along[axis];
            if (near > far) std::swap(near, far);
            if (near > enter) {
                enter = near;
                enterAxis = axis;
            }
            leave = std::min(leave, far);
            if (enter > leave) return;
        }
        // A ray starting inside or on the box does not hit it, as with Bullet's own test.
        if (enterAxis < 0 || !(enter > 0) || enter > 1 || enter >= results_.m_closestHitFraction) return;
        btVector3 normal(0, 0, 0);
        normal[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
        btCollisionWorld::LocalShapeInfo part{-1, child};
        btCollisionWorld::LocalRayResult hit(object, child < 0 ? nullptr : &part, place.getBasis() * normal, enter);
        results_.addSingleResult(hit, true);
    }

    // Results of a compound's child, told which child they came from.
    struct ChildResults final : btCollisionWorld::RayResultCallback {
        ChildResults(btCollisionWorld::RayResultCallback& results, int child) : results(results), child(child) {
            m_closestHitFraction = results.m_closestHitFraction;
            m_flags = results.m_flags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return results.needsCollision(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
            btCollisionWorld::LocalShapeInfo part{-1, child};
            hit.m_localShapeInfo = &part;
            m_closestHitFraction = results.addSingleResult(hit, normalInWorldSpace);
            return m_closestHitFraction;
        }
        btCollisionWorld::RayResultCallback& results;
        int child;
    };

    btVector3 from_, to_;
    btCollisionWorld::RayResultCallback& results_;
};

} // namespace

std::vector<RaycastHit> PhysicsBackend::raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, LayerMask mask, bool triggers,
                                                bool all) const {
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0) || !finite(origin)) return {};
    // Rays end at the far side of the world's bounds: fractions of a shorter ray are more precise.
    btVector3 low, high;
    const_cast<btDbvtBroadphase&>(broadphase_).getBroadphaseAabb(low, high);
    float reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 p((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, (p - toBt(origin)).length());
    }
    const float length = std::min(maxDistance, reach + 1.0f);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    RayQuery query(*this, from, to, length, mask, triggers, all);
    ExactBoxRayTest test(from, to, query);
    const_cast<btDbvtBroadphase&>(broadphase_).rayTest(from, to, test);
    std::stable_sort(query.hits.begin(), query.hits.end(), [](const auto& a, const auto& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.id < b.id;
    });
    std::vector<RaycastHit> hits;
    for (const auto& found : query.hits)
        if (found.hit.distance <= maxDistance) hits.push_back(found.hit);
    return hits;
}

std::optional<RaycastHit> PhysicsBackend::sphereCast(const Vector3& origin, float radius,
                                                     const Vector3& direction, float maxDistance,
                                                     LayerMask mask, bool triggers) const {
    if (!(radius > 0)) {
        std::vector<RaycastHit> hits = raycast(origin, direction, maxDistance, mask, triggers, false);
        return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
    }
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::zero() || !(maxDistance > 0) || !finite(origin)) return std::nullopt;
    btVector3 low, high;
    const_cast<btDbvtBroadphase&>(broadphase_).getBroadphaseAabb(low, high);
    const float reach = (high - low).length() + (toBt(origin) - (low + high) * 0.5f).length() + radius;
    const float length = std::min(maxDistance, reach);
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    btSphereShape sphere(radius);
    SweepQuery query(*this, from, to, mask, triggers);
    world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), query);
    if (!query.found || !query.hasHit()) return std::nullopt;
    return hitOn(*query.found, query.m_hitPointWorld, query.m_hitNormalWorld,
                 query.m_closestHitFraction * length);
}

std::vector<Collider*> PhysicsBackend::overlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                     bool triggers) const {
    if (!(radius >= 0) || !finite(center)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapQuery query(*this, probe, mask, triggers);
    const_cast<btDiscreteDynamicsWorld&>(world_).contactTest(&probe, query);
    std::sort(query.found.begin(), query.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    std::vector<Collider*> colliders;
    for (const ColliderRecord* record : query.found)
        colliders.push_back(record->collider);
    return colliders;
}

} // namespace seaside
