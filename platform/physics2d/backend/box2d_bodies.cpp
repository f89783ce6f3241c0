// Bodies of the 2D world: the records of RigidBody2D components and of the fixed bodies that hold
// colliders without one, their settings and velocities, and the forces on them.
#include "platform/physics2d/backend/box2d_world.h"

namespace seaside {

using namespace physics2d;

namespace {

// Floor that applyMass puts under the authored mass. Box2D replaces a mass of zero or less with 1,
// so without this floor a mass of 0 would end up heavier than one of 0.5.
constexpr float kMinimumMass = 0.0001f;

// Any value other than Kinematic and Static, even one outside the enum, gives a dynamic body.
b2BodyType b2TypeOf(RigidBodyType2D type) {
    switch (type) {
    case RigidBodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidBodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// The values fill BodySettings by position, so their order must match its declaration; two swapped
// floats would still compile.
BodySettings settingsOf(const RigidBody2D& rb) {
    return {rb.bodyType, rb.constraints, rb.mass, rb.gravityScale, rb.linearDrag, rb.angularDrag};
}

} // namespace

// ---- Body records --------------------------------------------------------------------------------

BodyRecord& PhysicsBackend2D::newBody(SceneObject& object, RigidBody2D* rigidBody, b2BodyType type) {
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.id = nextId_++;
    record.object = &object;
    record.rigidBody = rigidBody;
    // Kept even when it is not finite: followObject then sees no change and does not report the
    // same pose again. The body meanwhile stands at the b2BodyDef defaults, the origin with angle
    // 0.
    record.objectPose = poseOf(object.transform());
    b2BodyDef def;
    def.type = type;
    if (finite(record.objectPose)) {
        def.position = toB2(record.objectPose.position);
        def.angle = record.objectPose.angle;
    } else {
        reportNotFinite(object, "position or rotation");
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    record.body = world_.CreateBody(&def);
    bodies_.emplace(record.id, std::move(owned));
    return record;
}

// Destroying the body also destroys its fixtures, so colliders have to be detached first or their
// records would hold dangling pointers. The erase from bodies_ frees the record and therefore
// comes last.
void PhysicsBackend2D::deleteBody(BodyRecord& record) {
    world_.DestroyBody(record.body);
    if (!record.rigidBody) fixedBodies_.erase(record.object);
    bodies_.erase(record.id);
}

// All colliders of an object that find no RigidBody2D share this one static body. It is created on
// first demand, and detach deletes it with its last collider.
BodyRecord& PhysicsBackend2D::fixedBodyOf(SceneObject& object) {
    if (auto it = fixedBodies_.find(&object); it != fixedBodies_.end()) return *it->second;
    BodyRecord& record = newBody(object, nullptr, b2_staticBody);
    fixedBodies_.emplace(&object, &record);
    return record;
}

// The body of the object or of its nearest ancestor, else the object's fixed body.
BodyRecord& PhysicsBackend2D::ownerFor(Collider2D& collider) {
    // The walk starts at the collider's own object. Components without a record are passed over,
    // so a RigidBody2D that is not in the world does not hide one further up.
    for (Transform* t = &collider.transform(); t; t = t->parent())
        for (RigidBody2D* rb : t->object().getComponents<RigidBody2D>())
            if (rb->record_) return *rb->record_;
    return fixedBodyOf(collider.object());
}

void PhysicsBackend2D::reportNotFinite(const SceneObject& object, const char* what) {
    Log::error("'" + object.name() + "': a 2D " + what + " that is not a finite number is ignored");
}

// Follows the object when something other than the simulation moved it.
void PhysicsBackend2D::followObject(BodyRecord& record) {
    const Pose2D pose = poseOf(record.object->transform());
    // objectPose also holds what writePose last put on the object, so the simulation's own result
    // does not count as a move and does not wake the body again.
    if (sameBits(pose, record.objectPose)) return;
    record.objectPose = pose;
    if (!finite(pose)) {
        reportNotFinite(*record.object, "position or rotation");
        return;
    }
    // SetTransform moves the body without waking it or changing its velocity, hence the separate
    // SetAwake.
    record.body->SetTransform(toB2(pose.position), pose.angle);
    record.body->SetAwake(true);
}

// Box2D derives mass from the shapes; the body's mass is the authored one, with the turning
// inertia of the shapes scaled to it.
void PhysicsBackend2D::applyMass(BodyRecord& record) {
    if (!record.rigidBody || record.body->GetType() != b2_dynamicBody) return;
    const float wanted = record.rigidBody->mass;
    const float mass = std::isfinite(wanted) && wanted >= kMinimumMass ? wanted : kMinimumMass;
    // Starts again from the fixtures' densities, so that repeated calls do not scale an inertia
    // that was already scaled.
    record.body->ResetMassData();
    b2MassData data;
    record.body->GetMassData(&data);
    if (data.mass > 0) {
        // Shapes with mass 4 and inertia 2 under an authored mass of 10 get inertia 2 * 10 / 4 =
        // 5.
        data.I *= mass / data.mass;
    } else {
        // There is no shape mass to scale from: the centre goes to the body's origin and the
        // inertia is that of a solid disc of radius 1, so mass 4 gives 2.
        data.center.SetZero();
        data.I = 0.5f * mass;
    }
    data.mass = mass;
    record.body->SetMassData(&data);
}

void PhysicsBackend2D::applySettings(BodyRecord& record) {
    RigidBody2D& rb = *record.rigidBody;
    const BodySettings wanted = settingsOf(rb);
    if (sameBits(wanted, record.applied)) return;
    b2Body& body = *record.body;
    if (wanted.type != record.applied.type) {
        // Box2D clears the velocity of a body that turns static; readVelocity passes that on, or
        // the component would go on showing the old speed.
        body.SetType(b2TypeOf(wanted.type));
        readVelocity(record);
    }
    // Box2D can lock only the rotation. Frozen position axes are kept by withoutFrozenAxes and
    // around the step.
    body.SetFixedRotation(hasConstraint(wanted.constraints, RigidBodyConstraints2D::FreezeRotation));
    body.SetGravityScale(std::isfinite(wanted.gravityScale) ? wanted.gravityScale : 0.0f);
    body.SetLinearDamping(wanted.linearDrag > 0 && std::isfinite(wanted.linearDrag) ? wanted.linearDrag
                                                                                    : 0.0f);
    body.SetAngularDamping(wanted.angularDrag > 0 && std::isfinite(wanted.angularDrag) ? wanted.angularDrag
                                                                                       : 0.0f);
    record.applied = wanted;
    // Has to follow SetType and SetFixedRotation, since both make Box2D recompute the mass from
    // the shapes and drop the authored one.
    applyMass(record);
    body.SetAwake(true);
}

// Velocities the component's fields were given since they were last exchanged.
void PhysicsBackend2D::applyVelocity(BodyRecord& record) {
    RigidBody2D& rb = *record.rigidBody;
    // Only a changed field is handed over. Setting a nonzero velocity wakes a body, so passing it
    // on at every sync would keep resting bodies from sleeping.
    if (!sameBits(rb.velocity, record.velocity)) {
        if (finite(rb.velocity))
            record.body->SetLinearVelocity(toB2(rb.velocity));
        else
            reportNotFinite(rb.object(), "velocity");
        // A refused value is remembered too, so it is reported once and not at every sync.
        record.velocity = rb.velocity;
    }
    if (!sameBits(rb.angularVelocity, record.angularVelocity)) {
        if (std::isfinite(rb.angularVelocity))
            record.body->SetAngularVelocity(rb.angularVelocity * kDegToRad);
        else
            reportNotFinite(rb.object(), "angular velocity");
        record.angularVelocity = rb.angularVelocity;
    }
}

// Writes the component and the record together, so the next applyVelocity finds no difference.
// With Y frozen, a body velocity of (3, -2) is read as (3, 0).
void PhysicsBackend2D::readVelocity(BodyRecord& record) {
    RigidBody2D& rb = *record.rigidBody;
    rb.velocity = record.velocity =
        withoutFrozenAxes(fromB2(record.body->GetLinearVelocity()), record.applied.constraints);
    rb.angularVelocity = record.angularVelocity = record.body->GetAngularVelocity() * kRadToDeg;
}

void PhysicsBackend2D::syncBody(BodyRecord& record) {
    followObject(record);
    // Fixed bodies only follow their object; the two calls below dereference rigidBody.
    if (!record.rigidBody) return;
    applySettings(record);
    applyVelocity(record);
}

// ---- The components' calls ----------------------------------------------------------------------

void PhysicsBackend2D::addBody(RigidBody2D& rb) {
    if (rb.record_) return;
    // rb has no record at this point, so any record found belongs to another component. The
    // refused one keeps a null record_, which makes its later calls return early.
    for (RigidBody2D* other : rb.object().getComponents<RigidBody2D>())
        if (other->record_) {
            Log::error("'" + rb.object().name() + "' already has a RigidBody2D; the second one does nothing");
            return;
        }
    BodyRecord& record = newBody(rb.object(), &rb, b2TypeOf(rb.bodyType));
    rb.record_ = &record;
    // Taking over the type as well keeps applySettings out of its type branch, where readVelocity
    // would overwrite the component's starting velocity with the new body's zero.
    record.applied = settingsOf(rb);
    record.applied.mass = -1; // forces the first application
    applySettings(record);
    // Differs from any value the fields may hold, so the fields' velocities are handed over.
    record.velocity = {std::nanf(""), std::nanf("")};
    record.angularVelocity = std::nanf("");
    applyVelocity(record);
    // Colliders at or below this object may sit on fixed bodies or on an ancestor's body; those
    // for which this body is now the nearest move over.
    reattachSubtree(rb.object());
}

void PhysicsBackend2D::removeBody(RigidBody2D& rb) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    // A copy, because detach erases from record->colliders while the loop runs.
    std::vector<ColliderRecord*> attached = record->colliders;
    for (ColliderRecord* collider : attached)
        detach(*collider);
    deleteBody(*record);
    // Must be cleared before the attach calls: ownerFor would otherwise return the record just
    // freed.
    rb.record_ = nullptr;
    // Colliders that stay active fall back to an ancestor's body or stay fixed in place.
    for (ColliderRecord* collider : attached)
        if (collider->collider->object().activeInHierarchy()) attach(*collider);
}

void PhysicsBackend2D::applyForce(RigidBody2D& rb, Vector2 force, const Vector2* worldPoint, bool impulse,
                                  bool local) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    // Brings in a velocity assigned since the last exchange, which readVelocity below would
    // otherwise overwrite. With mass 1, setting (5, 0) and then giving an impulse of (2, 0) ends
    // at (7, 0).
    syncBody(*record);
    b2Body& body = *record->body;
    if (body.GetType() != b2_dynamicBody) return;
    if (!finite(force) || (worldPoint && !finite(*worldPoint))) {
        reportNotFinite(rb.object(), "force");
        return;
    }
    // Without a point the push acts at the centre of mass and causes no spin.
    const b2Vec2 at = worldPoint ? toB2(*worldPoint) : body.GetWorldCenter();
    // Only the direction turns: on a body turned by 90 degrees, a local (1, 0) pushes along world
    // (0, 1).
    const b2Vec2 push = local ? body.GetWorldVector(toB2(force)) : toB2(force);
    if (impulse) {
        body.ApplyLinearImpulse(push, at, true);
        // An impulse changes the velocity at once, so the component is updated here; a force only
        // adds up until the next step.
        readVelocity(*record);
    } else {
        body.ApplyForce(push, at, true);
    }
}

void PhysicsBackend2D::applyTorque(RigidBody2D& rb, float torque, bool impulse) {
    BodyRecord* record = rb.record_;
    if (!record) return;
    // As in applyForce, pending changes go in first so that readVelocity cannot lose them.
    syncBody(*record);
    b2Body& body = *record->body;
    if (body.GetType() != b2_dynamicBody) return;
    if (!std::isfinite(torque)) {
        reportNotFinite(rb.object(), "torque");
        return;
    }
    if (impulse) {
        body.ApplyAngularImpulse(torque, true);
        readVelocity(*record);
    } else {
        body.ApplyTorque(torque, true);
    }
}

void PhysicsBackend2D::wakeUp(RigidBody2D& rb) {
    if (rb.record_) rb.record_->body->SetAwake(true);
}

// A component without a body in the world counts as not sleeping.
bool PhysicsBackend2D::isSleeping(const RigidBody2D& rb) const {
    return rb.record_ && !rb.record_->body->IsAwake();
}

} // namespace seaside
