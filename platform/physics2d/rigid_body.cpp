/*
 * Connects a rigid body component to the 2D physics backend and describes its fields for
 * reflection. Activation adds the body to the backend and deactivation removes it; forces, torque
 * and sleep queries are passed on with the body itself as the first argument. The three force
 * methods share one backend call and differ only in whether they supply a point of application and
 * whether the vector is in the body's own frame.
 */
#include "platform/physics2d/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics2d/backend/box2d_world.h"

#include <iterator>

namespace seaside {
namespace {
constexpr const char* kBodyTypeNames[] = {"Dynamic", "Kinematic", "Static"};
// Names match the enum by position, and Static = 2 demands 3 of them. A missing or extra name
// stops the build, but two swapped names would not.
static_assert(std::size(kBodyTypeNames) == static_cast<size_t>(RigidBodyType2D::Static) + 1);
// Member i of the mask is bit i.
constexpr const char* kConstraintNames[] = {"FreezePositionX", "FreezePositionY", "FreezeRotation"};
// Three names put the last one on bit 2, and 1 << 2 = 4 is FreezeRotation. FreezePosition and
// FreezeAll are combinations of bits and need no names.
static_assert(1 << (std::size(kConstraintNames) - 1) == static_cast<int>(RigidBodyConstraints2D::FreezeRotation));
} // namespace

// `record_` is deliberately absent from the list and stays null, so a copy does not share the
// other body's record. A field added to the class must be added here too, or copies take its
// default.
RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : Component(other), velocity(other.velocity), angularVelocity(other.angularVelocity), mass(other.mass),
      gravityScale(other.gravityScale), linearDrag(other.linearDrag), angularDrag(other.angularDrag),
      bodyType(other.bodyType), constraints(other.constraints) {}

void RigidBody2D::onActivate() {
    engine().physics2D().backend().addBody(*this);
}

void RigidBody2D::onDeactivate() {
    engine().physics2D().backend().removeBody(*this);
}

void RigidBody2D::AddForce(Vector2 force, ForceMode2D mode) {
    engine().physics2D().backend().applyForce(*this, force, nullptr, mode == ForceMode2D::Impulse);
}

void RigidBody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    // The pointer refers to this call's own parameter, so it is valid only until the call returns.
    engine().physics2D().backend().applyForce(*this, force, &worldPoint, mode == ForceMode2D::Impulse);
}

void RigidBody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    // The final true marks the vector as local to the body.
    engine().physics2D().backend().applyForce(*this, localForce, nullptr, mode == ForceMode2D::Impulse, true);
}

void RigidBody2D::AddTorque(float torque, ForceMode2D mode) {
    engine().physics2D().backend().applyTorque(*this, torque, mode == ForceMode2D::Impulse);
}

bool RigidBody2D::isSleeping() const {
    return engine().physics2D().backend().isSleeping(*this);
}

void RigidBody2D::wakeUp() {
    engine().physics2D().backend().wakeUp(*this);
}

void RigidBody2D::reflect(TypeBuilder<RigidBody2D>& type) {
    type.name("Seaside.Physics2D.RigidBody2D").menu("Physics2D/RigidBody2D");
    type.field("velocity", &RigidBody2D::velocity).hint("World units per second");
    type.field("angularVelocity", &RigidBody2D::angularVelocity).hint("Degrees per second, counter-clockwise");
    type.field("mass", &RigidBody2D::mass).range(0.0001f, 1e6f).hint("Kilograms");
    type.field("gravityScale", &RigidBody2D::gravityScale).hint("Multiplies the world's gravity");
    type.field("linearDrag", &RigidBody2D::linearDrag).range(0, 1e6f).hint("Speed lost per second");
    type.field("angularDrag", &RigidBody2D::angularDrag).range(0, 1e6f).hint("Turning speed lost per second");
    type.field("bodyType", &RigidBody2D::bodyType).enumNames(kBodyTypeNames).hint("Dynamic, Kinematic or Static");
    // As a mask, one value can hold several names: 5 is FreezePositionX together with
    // FreezeRotation.
    type.field("constraints", &RigidBody2D::constraints)
        .enumNames(kConstraintNames)
        .mask()
        .hint("Axes the simulation may not move or turn");
}

} // namespace seaside
