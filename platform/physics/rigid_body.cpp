/*
 * Drives a scene object through a Bullet rigid body while it is in the world, and keeps plain
 * settings while it is not. record_ decides which: with a record, velocities come from Bullet;
 * without one, from the stored fields. Setters store the value first, then pass it to Bullet or
 * notify the backend. Forces need a record and a non-kinematic body, and do nothing otherwise.
 * Bullet's frame sits at the centre of mass, so the object's position is found by taking
 * centerOfMass_ back off.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/backend/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace seaside {
namespace {

// Member i is bit i of the mask.
constexpr const char* kConstraintNames[] = {"FreezePositionX", "FreezePositionY", "FreezePositionZ",
                                            "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ"};
// Six names give 1 << 6 = 64, so FreezeAll must be 63. A constraint bit added without its name
// stops the build.
static_assert(1 << std::size(kConstraintNames) == static_cast<int>(RigidBodyConstraints::FreezeAll) + 1);

// NaN is tested first because std::clamp would hand it back unchanged. A mass of 0 becomes 1e-7,
// which matters because Bullet treats zero mass as static.
float clampMass(float mass) {
    if (std::isnan(mass)) return 1;
    return std::clamp(mass, 1e-7f, 1e9f);
}

} // namespace

// Velocities are read through the getters, since a source in the world has its current ones in
// Bullet, not in the fields. record_ is not copied, so the copy does not take over the source's
// body.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other), velocity_(other.velocity()), angularVelocity_(other.angularVelocity()),
      mass_(other.mass_), drag_(other.drag_), angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_), isKinematic_(other.isKinematic_), centerOfMass_(other.centerOfMass_),
      constraints_(other.constraints_), sleepThreshold_(other.sleepThreshold_) {}

RigidBody::~RigidBody() {
    // Normally gone already: deactivation takes a body out of the world.
    if (record_) engine().physics().backend().removeBody(*this);
}

// ---- Motion and settings ------------------------------------------------------------------------

Vector3 RigidBody::velocity() const {
    return record_ ? fromBt(record_->rigidBody->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vector3& velocity) {
    velocity_ = velocity;
    // A kinematic body stores the value but leaves Bullet's velocity alone.
    if (!record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rigidBody;
    // The factor scales each axis: with (1, 0, 1), a velocity of (3, 4, 5) reaches Bullet as (3,
    // 0, 5), while velocity_ keeps the full value.
    rb.setLinearVelocity(toBt(velocity) * rb.getLinearFactor());
    // Bullet does not move a sleeping body, so a real velocity must wake it. Setting zero lets it
    // sleep on.
    if (velocity != Vector3::zero()) rb.activate(true);
}

Vector3 RigidBody::angularVelocity() const {
    return record_ ? fromBt(record_->rigidBody->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vector3& velocity) {
    angularVelocity_ = velocity;
    if (!record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rigidBody;
    rb.setAngularVelocity(toBt(velocity) * rb.getAngularFactor());
    if (velocity != Vector3::zero()) rb.activate(true);
}

Vector3 RigidBody::pointVelocity(const Vector3& worldPoint) const {
    // Linear velocity plus spin cross arm: a spin of (0, 0, 2) with an arm of (1, 0, 0) adds (0,
    // 2, 0).
    if (!record_) return velocity_ + Vector3::cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& rb = *record_->rigidBody;
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, so
    // the point is not turned into the body's frame.
    return fromBt(rb.getVelocityInLocalPoint(toBt(worldPoint) - rb.getCenterOfMassPosition()));
}

void RigidBody::setMass(float mass) {
    mass_ = clampMass(mass);
    if (record_) engine().physics().backend().bodySettingsChanged(*record_);
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (record_) engine().physics().backend().bodySettingsChanged(*record_);
}

void RigidBody::setIsKinematic(bool kinematic) {
    // Setting the same value again does not notify the backend.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (record_) engine().physics().backend().bodySettingsChanged(*record_);
}

void RigidBody::setCenterOfMass(const Vector3& center) {
    centerOfMass_ = center;
    if (!record_) return;
    PhysicsBackend& backend = engine().physics().backend();
    // The object stays where it is; the body's frame moves under it.
    backend.rebuildBody(*record_);
    backend.teleport(*record_);
}

Vector3 RigidBody::worldCenterOfMass() const {
    // Bullet's centre is used only if the transform has not been moved since; otherwise the centre
    // is worked out from the transform.
    if (record_ && !PhysicsBackend::movedSinceWrite(*record_))
        return fromBt(record_->rigidBody->getCenterOfMassPosition());
    // The local offset is turned but not scaled, matching position(), which subtracts the same
    // turned offset.
    return transform().position() + transform().rotation() * centerOfMass_;
}

void RigidBody::setConstraints(RigidBodyConstraints constraints) {
    // Bits outside FreezeAll are dropped: 65 (64 + 1) is stored as 1.
    constraints_ = static_cast<RigidBodyConstraints>(static_cast<int32_t>(constraints) &
                                                     static_cast<int32_t>(RigidBodyConstraints::FreezeAll));
    if (record_) engine().physics().backend().bodySettingsChanged(*record_);
}

void RigidBody::setSleepThreshold(float threshold) {
    sleepThreshold_ = threshold;
    if (record_) engine().physics().backend().bodySettingsChanged(*record_);
}

Vector3 RigidBody::position() const {
    if (!record_ || PhysicsBackend::movedSinceWrite(*record_)) return transform().position();
    const btTransform& frame = record_->rigidBody->getWorldTransform();
    // The frame's origin is the centre of mass, so the turned offset is taken off: origin (0, 5,
    // 0), no rotation and centerOfMass_ (0, 1, 0) give (0, 4, 0).
    return fromBt(frame.getOrigin()) - fromBt(frame.getRotation()) * centerOfMass_;
}

Quaternion RigidBody::rotation() const {
    if (!record_ || PhysicsBackend::movedSinceWrite(*record_)) return transform().rotation();
    return fromBt(record_->rigidBody->getWorldTransform().getRotation());
}

// ---- Forces -------------------------------------------------------------------------------------

void RigidBody::applyForce(const Vector3& force, ForceMode mode) {
    // A zero force returns before activate, so it never wakes a sleeping body.
    if (!record_ || isKinematic_ || force == Vector3::zero()) return;
    btRigidBody& rb = *record_->rigidBody;
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        // Bullet adds forces up and integrates them over the step, whereas the impulse and
        // velocity cases below change the velocity at once.
        rb.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's division by it: 3 on a 2 kg body becomes a
        // force of 6, which again accelerates it by 3.
        rb.applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // The linear factor is applied by hand because setLinearVelocity does not apply it;
        // without it, a locked axis would pick up speed.
        rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
}

void RigidBody::applyTorque(const Vector3& torque, ForceMode mode) {
    if (!record_ || isKinematic_ || torque == Vector3::zero()) return;
    btRigidBody& rb = *record_->rigidBody;
    const btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rb.applyTorque(t);
        break;
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
        break;
    case ForceMode::Acceleration: {
        // The torque that gives this angular acceleration: the inertia, turned into world axes.
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        // The inertia is diagonal only in the body's own axes, so the vector is turned into them
        // here and back after the division. The transpose of a rotation is its inverse.
        btVector3 local = basis.transpose() * t;
        // Dividing by the inverse inertia multiplies by the inertia: an acceleration of 3 with
        // inverse 0.5 needs a torque of 6. An inverse of 0 means the axis cannot turn, so it gets
        // no torque instead of a division by zero.
        const btVector3& inverse = rb.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i)
            local[i] = inverse[i] != 0 ? local[i] / inverse[i] : 0;
        rb.applyTorque(basis * local);
        break;
    }
    }
    rb.activate(true);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    applyForce(force, mode);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // The force is turned from the object's axes into world axes, which applyForce expects.
    applyForce(rotation() * force, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!record_ || isKinematic_ || force == Vector3::zero()) return;
    // Must come before the arm is measured: the arm uses Bullet's centre of mass, which can lag
    // behind a transform moved by code.
    engine().physics().backend().followTransform(*record_);
    btRigidBody& rb = *record_->rigidBody;
    // Offset from the centre of mass in world axes. A force not in line with it also turns the
    // body.
    const btVector3 arm = toBt(position) - rb.getCenterOfMassPosition();
    const btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        rb.applyForce(f * mass_, arm);
        break;
    case ForceMode::Impulse:
        rb.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // An impulse of f times the mass changes the linear velocity by f, and the arm adds spin
        // as well.
        rb.applyImpulse(f * mass_, arm);
        break;
    }
    rb.activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // An infinite or NaN force would spread into the body's velocity and position.
    if (!record_ || isKinematic_ || !std::isfinite(force)) return;
    engine().physics().backend().followTransform(*record_);
    btRigidBody& rb = *record_->rigidBody;
    btVector3 low, high;
    rb.getAabb(low, high);
    const btVector3 centre = toBt(position);
    // Clamping the centre to the bounds gives the nearest point of the box. On one axis, centre -5
    // and bounds 1 to 3 give 1, a distance of 6; a centre inside the bounds stays put, with
    // distance 0.
    btVector3 nearest = centre;
    nearest.setMax(low);
    nearest.setMin(high);
    const float distance = (nearest - centre).length();
    if (radius > 0 && distance > radius) return;
    // Falls off linearly to nothing at the radius: force 100, radius 10 and distance 6 give 40. A
    // radius of 0 or less means full strength at any distance.
    const float strength = radius > 0 ? force * (1 - distance / radius) : force;
    // The direction runs from the lowered centre to the body's nearest point, or to its centre of
    // mass when the explosion is inside its bounds.
    const Vector3 lowered = position - Vector3::up() * upwardsModifier;
    const Vector3 target = distance > 0 ? fromBt(nearest) : fromBt(rb.getCenterOfMassPosition());
    Vector3 direction = (target - lowered).normalized();
    // Reached when the target coincides with the lowered centre, which leaves no direction to push
    // along.
    if (direction == Vector3::zero()) direction = Vector3::up();
    // Acts at the centre of mass, so the explosion adds no spin. A body exactly at the radius gets
    // zero force and is not woken.
    applyForce(direction * strength, mode);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    applyTorque(torque, mode);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    applyTorque(rotation() * torque, mode);
}

// ---- Moves and sleep ----------------------------------------------------------------------------

void RigidBody::MovePosition(const Vector3& position) {
    if (!record_) {
        transform().setPosition(position);
        return;
    }
    if (isKinematic_) {
        // The target holds a full pose, so the first move fills in the current rotation. If
        // MoveRotation came earlier, its rotation is kept and only the position changes.
        if (!record_->hasMoveTarget) record_->moveRotation = rotation();
        record_->hasMoveTarget = true;
        record_->movePosition = position;
        return;
    }
    transform().setPosition(position);
    // The transform is written first, then the backend is told, so the Bullet body does not stay
    // at the old place.
    engine().physics().backend().teleport(*record_);
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
    if (!record_) {
        transform().setRotation(rotation);
        return;
    }
    if (isKinematic_) {
        // Mirrors MovePosition: a position already set as target survives, otherwise the current
        // one is used.
        if (!record_->hasMoveTarget) record_->movePosition = position();
        record_->hasMoveTarget = true;
        record_->moveRotation = rotation.normalized();
        return;
    }
    transform().setRotation(rotation);
    engine().physics().backend().teleport(*record_);
}

bool RigidBody::isSleeping() const {
    return record_ && record_->rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep() {
    // Kinematic bodies are left out here and in wakeUp.
    if (!record_ || isKinematic_) return;
    btRigidBody& rb = *record_->rigidBody;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // The forced call takes effect even in the states where Bullet's setActivationState is
    // ignored, such as DISABLE_DEACTIVATION.
    rb.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (record_ && !isKinematic_) record_->rigidBody->activate(true);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void RigidBody::onActivate() {
    engine().physics().backend().addBody(*this);
}

void RigidBody::onDeactivate() {
    // The record is tested because removal needs one; the destructor makes the same test, so a
    // body already removed is not removed twice.
    if (record_) engine().physics().backend().removeBody(*this);
}

void RigidBody::reflect(TypeBuilder<RigidBody>& type) {
    type.name("Seaside.Physics.RigidBody");
    // Registers the stored field, not the getter, so access through reflection does not ask Bullet
    // for the live velocity.
    type.field("velocity", &RigidBody::velocity_).hint("Metres per second, world axes");
    type.field("angularVelocity", &RigidBody::angularVelocity_)
        .hint("Radians per second about the world axes");
    // The same bounds as clampMass; change both together.
    type.field("mass", &RigidBody::mass_).range(1e-7f, 1e9f).hint("Kilograms");
    type.field("drag", &RigidBody::drag_)
        .range(0, 1e6f)
        .hint("Slows the motion: v / (1 + drag * step) each step");
    type.field("angularDrag", &RigidBody::angularDrag_).range(0, 1e6f).hint("Slows the turning the same way");
    type.field("useGravity", &RigidBody::useGravity_).hint("Falls under the world's gravity");
    type.field("isKinematic", &RigidBody::isKinematic_).hint("Moved by code only; pushes, is never pushed");
    type.field("centerOfMass", &RigidBody::centerOfMass_).hint("In the object's local frame");
    type.field("constraints", &RigidBody::constraints_)
        .enumNames(kConstraintNames)
        .mask()
        .hint("World axes the body may not move or turn along");
    type.field("sleepThreshold", &RigidBody::sleepThreshold_)
        .range(0, 1e6f)
        .hint("Speed under which a resting body sleeps after 2 s; 0: never sleeps");
}

} // namespace seaside
