/*
 * Enters the wheel in the backend's vehicle system while it is active, and guards the values that
 * system works with. The setters here turn NaN and infinity into 0 before storing a control.
 * GetWorldPose() joins the hub, suspension length and roll written at the last step with the
 * steering angle as it is now, so new steering shows before the next step.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/engine.h"
#include "platform/physics/backend/bullet_vehicle.h"
#include "platform/physics/backend/bullet_world.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {
float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

void WheelCollider::setMotorTorque(float torque) {
    motorTorque_ = finiteOrZero(torque);
}

void WheelCollider::setBrakeTorque(float torque) {
    // A negative torque becomes 0 rather than its absolute value: -200 means no braking.
    brakeTorque_ = std::max(finiteOrZero(torque), 0.0f);
}

void WheelCollider::setSteerAngle(float degrees) {
    steerAngle_ = finiteOrZero(degrees);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    // The right-hand factor acts first: roll about the axle, then steering about the up axis.
    // Swapped, a steered wheel would roll about the unsteered axle and wobble.
    const Quaternion turn = Quaternion::angleAxis(steerAngle_, Vector3::up()) *
                            Quaternion::angleAxis(spinAngle_, Vector3::right());
    if (const RigidBody* body = body_.get()) {
        const Transform& car = body->transform();
        // hub_ is unscaled, so the car's rotation and position are applied by hand instead of
        // through transformPoint(). A hub at (0.8, 0.2, 1.3) with a suspension length of 0.25 puts
        // the wheel's centre at (0.8, -0.05, 1.3) in the car's frame.
        position = car.position() + car.rotation() * (hub_ - Vector3::up() * suspensionLength_);
        rotation = car.rotation() * turn;
        return;
    }
    const Transform& own = transform();
    // setSuspensionDistance() stores its argument unchecked, so a negative or non-finite distance
    // is read as 0 here.
    const float hang = std::isfinite(suspensionDistance_) ? std::max(suspensionDistance_, 0.0f) : 0.0f;
    position = own.transformPoint(center_) - own.up() * hang;
    rotation = own.rotation() * turn;
}

void WheelCollider::onActivate() {
    engine().physics().backend().vehicles().addWheel(*this);
}

void WheelCollider::onDeactivate() {
    engine().physics().backend().vehicles().removeWheel(*this);
    // Cleared so that rpm() does not go on reporting the last speed of a wheel that is no longer
    // simulated.
    rpm_ = 0;
    spinRate_ = 0;
}

// Registers the settings only; the torques, the steering angle and the state written at each step
// are left out.
void WheelCollider::reflect(TypeBuilder<WheelCollider>& type) {
    type.name("Seaside.Physics.WheelCollider");
    type.field("center", &WheelCollider::center_)
        .hint("Top of the suspension in the object's local space; the wheel hangs below it");
    type.field("radius", &WheelCollider::radius_).range(0.01f, 100).hint("Tyre radius in metres");
    type.field("suspensionDistance", &WheelCollider::suspensionDistance_)
        .range(0, 10)
        .hint("How far the wheel hangs below the centre when unloaded, in metres");
    type.field("suspensionSpring", &WheelCollider::suspensionSpring_).range(0, 1e7f).hint("Spring rate, N/m");
    type.field("suspensionDamper", &WheelCollider::suspensionDamper_).range(0, 1e6f).hint("Damping, N s/m");
    type.field("forwardFriction", &WheelCollider::forwardFriction_)
        .range(0, 10)
        .hint("Grip along the rolling direction, as a share of the wheel's load");
    type.field("sidewaysFriction", &WheelCollider::sidewaysFriction_)
        .range(0, 10)
        .hint("Grip across the tyre, as a share of the wheel's load");
    type.field("mass", &WheelCollider::mass_)
        .range(0.01f, 1e4f)
        .hint("Kilograms; how fast the wheel spins up in the air");
}

} // namespace seaside
