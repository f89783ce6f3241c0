// Colliders in the Bullet world: their shapes, their place in a body or in the world, and their
// coming and going.
#include "platform/physics/backend/bullet_world.h"

#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

#include <string>

namespace seaside {
namespace {

Vector3 absolute(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::string describe(const Collider& collider) {
    return collider.type().shortName + " on '" + collider.object().name() + "'";
}

} // namespace

// ---- Shapes -------------------------------------------------------------------------------------

namespace {

// The primitive shapes at the collider's world scale (absolute); null, with the reason, when the
// size is not a finite number.
std::unique_ptr<btCollisionShape> boxShape(const BoxCollider& box, const Vector3& scale, std::string& why) {
    // Half extents carry the scale, so size (2, 1, 0.1) at scale 1 gives (1, 0.5, 0.05). Signs are
    // dropped from both size and scale, so a mirrored box is the same box.
    const Vector3 half = Vector3::scale(absolute(box.size()), scale) * 0.5f;
    if (!finite(half)) {
        why = "its size is not a finite number";
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // The margin lies inside the box; thin boxes need a thinner one.
    const float thinnest = std::min({half.x, half.y, half.z});
    // Half extents (1, 0.5, 0.05) give a margin of 0.05 * 0.2 = 0.01. From a thinnest half extent
    // of 0.2 upwards the margin stays at 0.04.
    shape->setMargin(std::min(0.04f, thinnest * 0.2f));
    return shape;
}

std::unique_ptr<btCollisionShape> sphereShape(const SphereCollider& sphere, const Vector3& scale,
                                              std::string& why) {
    // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    const float radius = std::fabs(sphere.radius()) * std::max({scale.x, scale.y, scale.z});
    if (!std::isfinite(radius)) {
        why = "its radius is not a finite number";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(radius);
}

std::unique_ptr<btCollisionShape> capsuleShape(const CapsuleCollider& capsule, const Vector3& scale,
                                               std::string& why) {
    // The direction's value is used as an axis number, 0 for x, 1 for y and anything else for z.
    // The scale along that axis stretches the height, the larger of the other two the radius.
    const int axis = static_cast<int>(capsule.direction());
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    const float across = axis == 0   ? std::max(scale.y, scale.z)
                         : axis == 1 ? std::max(scale.x, scale.z)
                                     : std::max(scale.x, scale.y);
    const float radius = std::fabs(capsule.radius()) * across;
    // The collider's height includes both round ends, while Bullet wants only the part between
    // them: height 2 with radius 0.5 leaves 1. A height below twice the radius leaves 0, which is
    // a sphere.
    const float cylinder = std::max(0.0f, std::fabs(capsule.height()) * along - 2 * radius);
    if (!std::isfinite(radius) || !std::isfinite(cylinder)) {
        why = "its size is not a finite number";
        return nullptr;
    }
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 1) return std::make_unique<btCapsuleShape>(radius, cylinder);
    return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
}

} // namespace

// Replaces the record's shape, and on failure logs the reason, leaves the shape null and returns
// false. A record already in use must be detached first, since the old shape and its mesh arrays
// are given up here.
bool PhysicsBackend::buildShape(ColliderRecord& record, bool forBody) {
    Collider& collider = *record.collider;
    const Vector3 scale = absolute(collider.transform().lossyScale());
    // The signed scale is kept, because syncColliders compares it with lossyScale(). The absolute
    // one would make a mirrored collider look rescaled at each step.
    record.scale = collider.transform().lossyScale();
    record.shapeForBody = forBody;
    record.meshArray.reset();
    // This reason stands when none of the casts below matches; a builder that fails writes its own
    // over it.
    std::string why = "its shape is unknown to the physics backend";
    std::unique_ptr<btCollisionShape> shape;
    if (auto* box = dynamic_cast<BoxCollider*>(&collider))
        shape = boxShape(*box, scale, why);
    else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider))
        shape = sphereShape(*sphere, scale, why);
    else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider))
        shape = capsuleShape(*capsule, scale, why);
    else if (dynamic_cast<MeshCollider*>(&collider))
        shape = meshShape(record, forBody, why);
    if (!shape) {
        Log::error(describe(collider) + " takes no part in physics: " + why);
        record.shape.reset();
        return false;
    }
    shape->setUserIndex(record.trigger ? kTriggerShape : 0);
    record.shape = std::move(shape);
    return true;
}

// The mesh at the collider's world scale: its hull when convex or on a body, else its triangles,
// whose arrays the record keeps for Bullet.
std::unique_ptr<btCollisionShape> PhysicsBackend::meshShape(ColliderRecord& record, bool forBody,
                                                            std::string& why) {
    // The cast relies on buildShape having found a MeshCollider before it calls this.
    const auto& mesh = static_cast<const MeshCollider&>(*record.collider);
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (vertices.empty()) {
        why = "its mesh has no vertices";
        return nullptr;
    }
    record.meshVertices.clear();
    for (const Vector3& v : vertices) {
        if (!finite(v)) {
            why = "a vertex of its mesh is not a finite number";
            return nullptr;
        }
        // Unlike the primitives, a mesh takes the signed scale, so a negative axis mirrors its
        // vertices.
        record.meshVertices.push_back(toBt(Vector3::scale(v, mesh.transform().lossyScale())));
    }
    record.meshIndices.clear();
    // Starts with the indices left over after the last whole triangle. With 8 indices the loop
    // visits 0 and 3 and 2 are left over; if one of those triangles names a missing vertex, the
    // count becomes 5.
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
        Log::error(describe(mesh) + ": " + std::to_string(dropped) +
                   " triangle indices name no vertex of its " + std::to_string(vertices.size()) +
                   " or make no whole triangle; those triangles are left out");
    // Bullet's triangle mesh shape is meant for things that do not move, so on a body even a
    // concave mesh becomes its hull. The hull uses the vertices alone, so bad triangles do not
    // stop it.
    if (mesh.convex() || forBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which would otherwise be worked out again for each
        // point. They are computed once below, after the margin is set, because they include it.
        for (const btVector3& v : record.meshVertices)
            hull->addPoint(v, false);
        // A hull's margin lies outside it: keep it thin so the mesh keeps its size.
        hull->setMargin(0.01f);
        hull->recalcLocalAabb();
        return hull;
    }
    if (record.meshIndices.empty()) {
        why = "its concave mesh has no whole triangle";
        return nullptr;
    }
    // Bullet keeps pointers into meshIndices and meshVertices rather than copies. Neither vector
    // may change while a shape built on this array is in use.
    record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), 3 * sizeof(int),
        static_cast<int>(record.meshVertices.size()), &record.meshVertices[0][0], sizeof(btVector3));
    return std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
}

// ---- Placing colliders --------------------------------------------------------------------------

void TransformChain::take(const Transform& transform, bool finitePose) {
    // Records the local pose of the transform and each ancestor up to the root. With a pose that
    // is not finite the chain stays empty, and an empty chain matches nothing, so the full check
    // runs again at the next step.
    links_.clear();
    if (!finitePose) return;
    for (const Transform* t = &transform; t; t = t->parent())
        links_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
}

// Walks the parents again beside the stored links. A longer chain runs out of links inside the
// loop, a shorter one fails the count at the end. Stored transforms are compared by address and
// not followed.
bool TransformChain::same(const Transform& transform) const {
    size_t i = 0;
    for (const Transform* t = &transform; t; t = t->parent(), ++i) {
        if (i == links_.size()) return false;
        const Link& link = links_[i];
        if (link.transform != t || !sameBits(link.position, t->localPosition()) ||
            !sameBits(link.rotation, t->localRotation()) || !sameBits(link.scale, t->localScale()))
            return false;
    }
    return i == links_.size() && i > 0;
}

BodyRecord* PhysicsBackend::ownerFor(const Collider& collider) const {
    // The search starts at the collider's own object, so the nearest body wins. A body without a
    // record here is passed over and the search goes on above it.
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        if (const RigidBody* body = t->object().getComponent<RigidBody>(); body && body->record_)
            return body->record_;
    return nullptr;
}

btTransform PhysicsBackend::bodyFrame(const BodyRecord& body, const Vector3& position,
                                      const Quaternion& rotation) const {
    // Bullet puts a body's origin at its centre of mass. With no rotation, position (0, 1, 0) and
    // centre of mass (0, 0.5, 0), the frame sits at (0, 1.5, 0); writeBack takes the same offset
    // off again.
    return btTransform(toBt(rotation), toBt(position + rotation * body.body->centerOfMass()));
}

btTransform PhysicsBackend::colliderLocal(const ColliderRecord& record, const BodyRecord& body) const {
    const Collider& collider = *record.collider;
    const Transform& own = collider.transform();
    const Vector3 scaledCenter = Vector3::scale(own.lossyScale(), collider.center());
    // On the body's own object the two share position and rotation, so only the offset is left.
    // Scale (2, 1, 1), centre (1, 0, 0) and centre of mass (0.5, 0, 0) give (1.5, 0, 0).
    if (&collider.object() == &body.body->object())
        return btTransform(btQuaternion::getIdentity(), toBt(scaledCenter - body.body->centerOfMass()));
    const Transform& bodyTransform = body.body->transform();
    // Both poses come from the scene's transforms, not one from Bullet, so their difference is
    // right even when the simulated body has yet to follow its transform.
    const btTransform frame = bodyFrame(body, bodyTransform.position(), bodyTransform.rotation());
    const btTransform world(toBt(own.rotation()), toBt(own.transformPoint(collider.center())));
    return frame.inverse() * world;
}

// Keeps the pose it sets, which syncColliders later compares to find a move. It does not refresh
// the bounds of an object already in the world; the caller does that.
void PhysicsBackend::placeStatic(ColliderRecord& record) {
    const Collider& collider = *record.collider;
    record.placedPosition = collider.transform().transformPoint(collider.center());
    record.placedRotation = collider.transform().rotation();
    record.object->setWorldTransform(btTransform(toBt(record.placedRotation), toBt(record.placedPosition)));
}

void PhysicsBackend::placeTrigger(ColliderRecord& record) {
    record.object->setWorldTransform(record.body->rigidBody->getWorldTransform() * record.local);
}

// Expects a detached record with a shape and an id. A solid on a body only joins that body's list
// and gets no collision object; a trigger, or a collider without a body, gets an object of its
// own.
void PhysicsBackend::attach(ColliderRecord& record, BodyRecord* body) {
    record.body = body;
    const bool forBody = body != nullptr;
    // Only a mesh differs between the two cases, hull or triangles, so the other shapes are kept
    // when a collider gains or loses a body.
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
        // Solids stay in ascending id order whatever order they arrive in: id 5 goes between 3 and
        // 7.
        body->solids.insert(std::upper_bound(body->solids.begin(), body->solids.end(), &record,
                                             [](auto* a, auto* b) { return a->id < b->id; }),
                            &record);
        // Only marks the body, so that the caller or syncBodies rebuilds it once the list is
        // complete.
        body->needsRebuild = true;
        return;
    }
    record.object = std::make_unique<btCollisionObject>();
    record.object->setCollisionShape(record.shape.get());
    record.object->setUserPointer(&record);
    record.object->setUserIndex(kColliderRecord);
    int flags = record.object->getCollisionFlags() | kOurFlags;
    // Contacts with a trigger are still found, which the volume events need, but they push
    // nothing.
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

// Takes the record out of the world and off its body but keeps its shape. True means a solid left
// a body, whose own shape must then be rebuilt by the caller.
bool PhysicsBackend::detach(ColliderRecord& record) {
    bool rebuild = false;
    if (record.object) {
        // The world holds a plain pointer to the object, so it must let go before the object is
        // destroyed.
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
    // A failed shape leaves no record behind, so colliderChanged can try again later.
    if (!buildShape(record, body != nullptr)) return;
    // The id comes before attach, which sorts the body's solids by it.
    record.id = nextId_++;
    collider.record_ = &record;
    colliders_.add(std::move(owned));
    attach(record, body);
    if (body && body->needsRebuild) rebuildBody(*body);
}

void PhysicsBackend::removeCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    // The pairs end first, while the record and its partner list still exist.
    endPairsOf(*record);
    // Taken now, because detach clears the record's body.
    BodyRecord* body = record->body;
    if (detach(*record) && body) rebuildBody(*body);
    collider.record_ = nullptr;
    // Destroys the record along with its shape, so the rebuilt body must have dropped that shape
    // by now.
    colliders_.erase(record->id);
    // The ends are heard now, or after the events under way when a receiver took it out.
    deliver();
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

// The record keeps its id and its pairs are left alone, so a contact that still touches after the
// change goes on as a stay rather than ending and beginning again.
void PhysicsBackend::refreshShape(ColliderRecord& record) {
    Collider& collider = *record.collider;
    BodyRecord* body = record.body;
    // The body lets go of the old shape before it is replaced.
    if (detach(record) && body) rebuildBody(*body);
    if (!buildShape(record, body != nullptr)) {
        // By now the record belongs to no body, so this ends its pairs and erases it without a
        // second rebuild.
        removeCollider(collider);
        return;
    }
    attach(record, body);
    if (body && body->needsRebuild) rebuildBody(*body);
}

} // namespace seaside
