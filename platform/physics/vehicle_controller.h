// VehicleController: turns a throttle and a steering input into the motor, brake and steering of
// the wheel colliders of its body's vehicle. Sits on the object with the RigidBody.
#pragma once

#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside {

class RigidBody;
class WheelCollider;

class VehicleController final : public Component {
public:
    // Which wheels a setting acts on: ahead of the body's centre of mass (front) or not (rear).
    enum class Axles : int32_t { Front, Rear, All };

    // Newton-metres at full throttle, shared evenly by the driving wheels.
    float engineTorque() const { return engineTorque_; }
    void setEngineTorque(float torque) { engineTorque_ = torque; }
    // Newton-metres at full brake, shared evenly by all wheels.
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque) { brakeTorque_ = torque; }
    // Degrees at full steering input.
    float maxSteerAngle() const { return maxSteerAngle_; }
    void setMaxSteerAngle(float degrees) { maxSteerAngle_ = degrees; }
    Axles driveWheels() const { return driveWheels_; }
    void setDriveWheels(Axles axles) { driveWheels_ = axles; }
    Axles steerWheels() const { return steerWheels_; }
    void setSteerWheels(Axles axles) { steerWheels_ = axles; }

    // Sets the wheels from the inputs (each clamped to -1..1, NaN as 0). Positive vertical drives
    // forward; against the car's motion faster than kReverseSpeed it brakes instead, so a
    // negative input brakes a car going forward and then drives it backward. Positive
    // horizontal steers right. 0 and 0: no motor, no brake, wheels straight.
    void drive(float vertical, float horizontal);

    // Metres per second along the body's forward axis; 0 without a body.
    float forwardSpeed() const;
    // The wheel colliders of this body's vehicle, in tree order.
    std::vector<WheelCollider*> wheels() const;

    static constexpr float kReverseSpeed = 0.5f;

    static void reflect(TypeBuilder<VehicleController>& type);

private:
    float engineTorque_ = 1500;
    float brakeTorque_ = 6000;
    float maxSteerAngle_ = 30;
    Axles driveWheels_ = Axles::Rear;
    Axles steerWheels_ = Axles::Front;
};

} // namespace seaside
