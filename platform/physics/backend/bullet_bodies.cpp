// Bodies in the Bullet world: joining and leaving, their compound shapes, settings and moves.
#include "platform/physics/backend/bullet_world.h"

#include "platform/core/scene_object.h"

namespace seaside {
namespace {

// Visits parents before children. When the visitor returns false, that object's children are
// skipped but its siblings are still visited.
template <class Visit> void forSubtree(SceneObject& root, Visit&& visit) {
    if (!visit(root)) return;
    for (Transform* child : root.transform().children())
        forSubtree(child->object(), visit);
}

} // namespace

// Registers the body once, takes over the colliders beneath it, and rebuilds both this body and
// those that lost colliders. A second call while it has a record does nothing.
void PhysicsBackend::addBody(RigidBody& body) {
    if (body.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.body = &body;
    record.id = nextId_++;
    record.layer = body.object().layer();
    const float mass = body.mass();
    // The empty shape and zero inertia only serve until rebuildBody sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, emptyShape_.get(), btVector3(0, 0, 0));
    record.rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *record.rigidBody;
    rb.setUserPointer(&record);
    rb.setUserIndex(kBodyRecord);
    rb.setCollisionFlags(rb.getCollisionFlags() | kOurFlags);
    // Without this flag Bullet would put the world's gravity on the body when it is added,
    // overriding the useGravity choice made in applyBodySettings.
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
        // A nested body stops the walk only once it has a record; until then its colliders join
        // this body.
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
    // Must come before the velocities, since it sets the linear and angular factors they are
    // multiplied by.
    rebuildBody(record);
    if (!body.isKinematic()) {
        rb.setLinearVelocity(toBt(body.velocity_) * rb.getLinearFactor());
        rb.setAngularVelocity(toBt(body.angularVelocity_) * rb.getAngularFactor());
    }
    // A body is listed once per collider it lost, so duplicates go first: three colliders taken
    // from one body cost one rebuild.
    std::sort(losers.begin(), losers.end());
    losers.erase(std::unique(losers.begin(), losers.end()), losers.end());
    for (BodyRecord* loser : losers)
        rebuildBody(*loser);
}

void PhysicsBackend::removeBody(RigidBody& body) {
    BodyRecord* record = body.record_;
    if (!record) return;
    btRigidBody& rb = *record->rigidBody;
    // The velocities are kept on the body so that addBody can give them back if it joins again.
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
        // A null owner means the collider is now static, which leaves no body to rebuild.
        if (owner) gainers.push_back(owner);
    }
    std::sort(gainers.begin(), gainers.end());
    gainers.erase(std::unique(gainers.begin(), gainers.end()), gainers.end());
    for (BodyRecord* gainer : gainers)
        rebuildBody(*gainer);
    // Comes last because the record and its Bullet body are used up to here.
    bodies_.erase(record->id);
}

// The body leaves the world while its shape changes and is added back at the end, so Bullet works
// out its bounds and pairs anew. The old compound is gone after the reset, hence each branch below
// sets a shape.
void PhysicsBackend::rebuildBody(BodyRecord& body) {
    btRigidBody& rb = *body.rigidBody;
    if (body.inWorld) world_.removeRigidBody(&rb);
    body.needsRebuild = false;
    body.compound.reset();
    for (ColliderRecord* c : body.solids)
        c->local = colliderLocal(*c, body);
    // A Bullet body has no offset for its shape, so only a lone collider exactly at the body's
    // frame can be used directly. One shifted by 0.5 needs a compound to hold the offset.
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
    // Triggers are objects of their own, outside the body's shape, so they add nothing to its
    // inertia and must be placed separately.
    for (ColliderRecord* c : body.triggers) {
        c->local = colliderLocal(*c, body);
        placeTrigger(*c);
    }
    // Needs the new shape for the inertia, and must precede addObject so that the body enters with
    // the right kinematic flag.
    applyBodySettings(body);
    addObject(rb);
    body.inWorld = true;
}

void PhysicsBackend::bodySettingsChanged(BodyRecord& body) {
    // Read before applyBodySettings, which overwrites the flag being compared.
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
        // Keeps a kinematic body from falling asleep.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const btCollisionShape* shape = rb.getCollisionShape();
        const float mass = body.mass();
        // Stands in where the shape cannot give an inertia, as with empty or concave ones: a mass
        // of 10 gets 1 per axis.
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        const bool solid =
            shape != emptyShape_.get() && !shape->isConcave() &&
            !(shape->isCompound() && static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0);
        if (solid) shape->calculateLocalInertia(mass, inertia);
        // Bullet takes zero inertia as no rotation about that axis, so zero, negative, infinite or
        // NaN values become a tiny positive one.
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 0) || !std::isfinite(inertia[i])) inertia[i] = mass * 1e-4f;
        rb.setMassProps(mass, inertia);
        // Only the state set for kinematic bodies is undone, so a dynamic body that sleeps is not
        // woken by a settings change.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        const float threshold = body.sleepThreshold() > 0 ? body.sleepThreshold() : 0.0f;
        rb.setSleepingThresholds(threshold, threshold);
    }
    rb.updateInertiaTensor();
    // Follows setMassProps because Bullet turns the acceleration into a force using the current
    // mass.
    rb.setGravity(body.useGravity() && !body.isKinematic() ? gravity_ : btVector3(0, 0, 0));
    const RigidBodyConstraints c = body.constraints();
    auto free = [&](RigidBodyConstraints frozen) { return hasConstraint(c, frozen) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidBodyConstraints::FreezePositionX),
                                 free(RigidBodyConstraints::FreezePositionY),
                                 free(RigidBodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidBodyConstraints::FreezeRotationX),
                                  free(RigidBodyConstraints::FreezeRotationY),
                                  free(RigidBodyConstraints::FreezeRotationZ)));
    // The factors limit forces and impulses, not speed already there. With Y frozen, a velocity of
    // (2, 3, 0) becomes (2, 0, 0).
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
}

// The comparison is exact, so code that moves the transform for the simulation must record the
// very same values as written.
bool PhysicsBackend::movedSinceWrite(const BodyRecord& body) {
    const Transform& t = body.body->transform();
    return t.position() != body.writtenPosition || t.rotation() != body.writtenRotation;
}

void PhysicsBackend::followTransform(BodyRecord& body) {
    if (movedSinceWrite(body)) teleport(body);
}

void PhysicsBackend::teleport(BodyRecord& body) {
    const Transform& t = body.body->transform();
    // Recorded first so that the next movedSinceWrite does not report the same move again.
    // Velocity is left as it was.
    body.writtenPosition = t.position();
    body.writtenRotation = t.rotation();
    const btTransform frame = bodyFrame(body, body.writtenPosition, body.writtenRotation);
    btRigidBody& rb = *body.rigidBody;
    rb.setWorldTransform(frame);
    // Set along with the world transform so that Bullet does not interpolate from the old place.
    rb.setInterpolationWorldTransform(frame);
    for (ColliderRecord* c : body.triggers)
        placeTrigger(*c);
    if (body.inWorld) {
        // A sleeping body moved into the air would otherwise hang there. The bounds are refreshed
        // at once so that queries before the next step find the body and its triggers in the new
        // place.
        rb.activate(true);
        world_.updateSingleAabb(&rb);
        for (ColliderRecord* c : body.triggers)
            world_.updateSingleAabb(c->object.get());
    }
}

} // namespace seaside
