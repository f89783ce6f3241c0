/*
 * Drives a four-wheeled car from the physics step. A step collects the wheel colliders, then
 * either applies torque, releases the brakes and steers, or brakes and cuts the torque, and
 * finally moves the visible wheel models to match. OnTriggerActivateMove only stores the switch,
 * so a change reaches the wheels at the next step.
 */
#include "kit/controllers/G_AddCarWheelController.h"

#include "kit/controllers/wheel_drive.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/wheel_collider.h"

namespace seaside::kit {

// Moving: torque on, brakes off, front wheels straight from the axis. Stopped: brakes on, torque
// off, the steering left where it was.
void G_AddCarWheelController::onPhysicsStep() {
    // The handles are resolved anew at every step, so each wheel may be null here and is tested
    // before use.
    const CarWheels wheels{wheelCol_Front_Right.get(), wheelCol_Front_Left.get(), wheelCol_Back_Right.get(),
                           wheelCol_Back_Left.get()};
    // Rear wheels come first, and the torque and brake loops of both branches share this order.
    WheelCollider* const driveOrder[] = {wheels.backLeft, wheels.backRight, wheels.frontLeft,
                                         wheels.frontRight};
    if (isEnableMove) {
        // Read only while moving, so h keeps its last value while the car is stopped.
        h = engine().input().axis("Horizontal");
        const float torque = motorForce.Value();
        for (WheelCollider* wheel : driveOrder)
            if (wheel) wheel->setMotorTorque(torque);
        // Clears the brake torque set by the stopped branch; without this the motor would work
        // against the brakes once movement is switched on again.
        for (WheelCollider* wheel : driveOrder)
            if (wheel) wheel->setBrakeTorque(0);
        // With steerAngl at 25, an input of 1 gives 25 degrees and -0.5 gives -12.5. The input is
        // neither smoothed nor clamped here.
        const float steer = h * steerAngl;
        if (wheels.frontLeft) wheels.frontLeft->setSteerAngle(steer);
        if (wheels.frontRight) wheels.frontRight->setSteerAngle(steer);
    } else {
        const float brake = breakForce.Value();
        for (WheelCollider* wheel : driveOrder)
            if (wheel) wheel->setBrakeTorque(brake);
        // The torque from the last moving step has to be removed as well, or the wheels would be
        // driven and braked together.
        for (WheelCollider* wheel : driveOrder)
            if (wheel) wheel->setMotorTorque(0);
    }
    // Runs after both branches, so the models also follow the colliders while the car is braking.
    followWheelPoses(wheels, wheel_Front_Right.get(), wheel_Front_Left.get(), wheel_Back_Right.get(),
                     wheel_Back_Left.get());
}

// The switch is false by default, so a car brakes until it is turned on, normally through this
// entry point.
void G_AddCarWheelController::OnTriggerActivateMove(bool isActive) {
    isEnableMove = isActive;
    Log::info(isActive ? "True" : "False");
}

void G_AddCarWheelController::reflect(TypeBuilder<G_AddCarWheelController>& type) {
    type.name("Tarvell.Controllers.G_AddCarWheelController")
        .menu("_Tarvell/Controllers/G_AddCarWheelController");
    type.field("target", &G_AddCarWheelController::target).hint("HINT: The car's body object!");
    type.field("steerAngl", &G_AddCarWheelController::steerAngl)
        .hint("HINT: Steering angle at full input, degrees!");
    type.field("motorForce", &G_AddCarWheelController::motorForce)
        .hint("HINT: Motor torque of every wheel while moving!");
    type.field("breakForce", &G_AddCarWheelController::breakForce)
        .hint("HINT: Brake torque of every wheel while stopped!");
    type.field("wheelCol_Front_Right", &G_AddCarWheelController::wheelCol_Front_Right)
        .hint("HINT: Front right wheel collider!");
    type.field("wheelCol_Front_Left", &G_AddCarWheelController::wheelCol_Front_Left)
        .hint("HINT: Front left wheel collider!");
    type.field("wheelCol_Back_Right", &G_AddCarWheelController::wheelCol_Back_Right)
        .hint("HINT: Back right wheel collider!");
    type.field("wheelCol_Back_Left", &G_AddCarWheelController::wheelCol_Back_Left)
        .hint("HINT: Back left wheel collider!");
    type.field("wheel_Front_Right", &G_AddCarWheelController::wheel_Front_Right)
        .hint("HINT: Front right wheel model!");
    type.field("wheel_Front_Left", &G_AddCarWheelController::wheel_Front_Left)
        .hint("HINT: Front left wheel model!");
    type.field("wheel_Back_Right", &G_AddCarWheelController::wheel_Back_Right)
        .hint("HINT: Back right wheel model!");
    type.field("wheel_Back_Left", &G_AddCarWheelController::wheel_Back_Left)
        .hint("HINT: Back left wheel model!");
    type.field("isEnableMove", &G_AddCarWheelController::isEnableMove)
        .runtimeOnly()
        .hint("HINT: Movement on or off, set by OnTriggerActivateMove!");
    type.field("h", &G_AddCarWheelController::h).runtimeOnly().hint("HINT: Last horizontal input, -1 to 1!");
    type.entry("OnTriggerActivateMove", &G_AddCarWheelController::OnTriggerActivateMove);
}

} // namespace seaside::kit
