// WheelCollider: one wheel of a vehicle, a suspension ray down from `center` with a tyre of
// `radius`. The wheels below an object with a RigidBody form that body's vehicle.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace seaside {

class RigidBody;

class WheelCollider final : public Component {
public:
    // Settings (metres, newtons, kilograms; not scaled by the transform).
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& center) { center_ = center; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance) { suspensionDistance_ = distance; }
    float suspensionSpring() const { return suspensionSpring_; }
    void setSuspensionSpring(float spring) { suspensionSpring_ = spring; }
    float suspensionDamper() const { return suspensionDamper_; }
    void setSuspensionDamper(float damper) { suspensionDamper_ = damper; }
    float forwardFriction() const { return forwardFriction_; }
    void setForwardFriction(float friction) { forwardFriction_ = friction; }
    float sidewaysFriction() const { return sidewaysFriction_; }
    void setSidewaysFriction(float friction) { sidewaysFriction_ = friction; }
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }

    // Run-time controls, read at every physics step. Torques in newton-metres: a positive motor
    // torque pushes the car forward (+z of its body), a negative one backward; the brake torque
    // is at least 0. Steering in degrees, positive to the right. NaN reads as 0.
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees);

    // State as of the last physics step.
    bool isGrounded() const { return grounded_; }
    // Turns per minute, positive when rolling forward.
    float rpm() const { return rpm_; }
    // The body whose vehicle this wheel is part of; null when it has none.
    RigidBody* attachedRigidBody() const { return body_.get(); }
    // The wheel's centre and turn (steering and roll) in the world, following the car's
    // current pose. Without a vehicle: hanging fully out below the centre.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<WheelCollider>& type);

private:
    friend class VehicleSystem;

    Vector3 center_;
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float suspensionSpring_ = 35000;
    float suspensionDamper_ = 4500;
    float forwardFriction_ = 1;
    float sidewaysFriction_ = 1;
    float mass_ = 20;

    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;

    // Written by the vehicle at each step.
    Ref<RigidBody> body_;
    Vector3 hub_;                // top of the suspension in the body object's frame (unscaled)
    float suspensionLength_ = 0; // how far the centre hangs below the hub
    float spinAngle_ = 0;        // degrees turned about the axle
    float spinRate_ = 0;         // radians per second
    bool grounded_ = false;
    float rpm_ = 0;
};

} // namespace seaside
