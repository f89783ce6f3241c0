/*
 * Splits one throttle and one steering input over the wheels found below the controller's object.
 * drive() asks wheels() for a fresh list, tells front wheels from rear ones by their place against
 * the body's centre of mass, picks motor or brake from forwardSpeed(), and then writes torque and
 * angle to the wheels. The list is not cached, so wheels added, disabled or moved count at the
 * next call.
 */
#include "platform/physics/vehicle_controller.h"

#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace seaside {
namespace {

// Same order as Axles: Front 0, Rear 1, All 2. The assertion checks only the count, so two swapped
// names would still compile.
constexpr const char* kAxleNames[] = {"Front", "Rear", "All"};
static_assert(std::size(kAxleNames) == static_cast<size_t>(VehicleController::Axles::All) + 1);

// Infinity becomes 0 as NaN does, not full input. The finite test has to come first, because
// std::clamp hands a NaN back unchanged.
float clampedInput(float value) {
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

// Walked at every physics step: the type is matched by its registry entry (the class is final),
// which costs far less than a dynamic_cast on every component of the car's tree.
void collectWheels(const SceneObject& object, const TypeInfo& wheelType, std::vector<WheelCollider*>& found) {
    // An inactive object ends the walk here, which leaves out its whole subtree as well.
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (&component->type() == &wheelType && component->isActiveAndEnabled())
            found.push_back(static_cast<WheelCollider*>(component.get()));
    for (Transform* child : object.transform().children())
        collectWheels(child->object(), wheelType, found);
}

} // namespace

float VehicleController::forwardSpeed() const {
    const RigidBody* body = object().getComponent<RigidBody>();
    return body ? Vector3::dot(body->velocity(), transform().forward()) : 0.0f;
}

std::vector<WheelCollider*> VehicleController::wheels() const {
    std::vector<WheelCollider*> found;
    const RigidBody* body = object().getComponent<RigidBody>();
    if (!body) return found;
    static_assert(std::is_final_v<WheelCollider>);
    collectWheels(object(), Registry::typeOf<WheelCollider>(), found);
    // Wheels under a nested body belong to that body's vehicle.
    std::erase_if(found, [&](const WheelCollider* wheel) {
        // Climbs from the wheel's own object up to, but not including, this one, so the vehicle's
        // own body never rules a wheel out. A nested body that is inactive or disabled does not
        // claim its wheels; they stay with this vehicle.
        for (const Transform* at = &wheel->transform(); at != &transform(); at = at->parent())
            if (const RigidBody* nested = at->object().getComponent<RigidBody>();
                nested && nested->isActiveAndEnabled())
                return true;
        return false;
    });
    return found;
}

void VehicleController::drive(float vertical, float horizontal) {
    vertical = clampedInput(vertical);
    horizontal = clampedInput(horizontal);
    const std::vector<WheelCollider*> all = wheels();
    // wheels() is also empty when there is no body, so this return is what allows the dereference
    // below and the later division by all.size().
    if (all.empty()) return;
    const RigidBody& body = *object().getComponent<RigidBody>();
    auto isFront = [&](const WheelCollider& wheel) {
        // Undoes the rotation and position but not the scale, to match centerOfMass(), which
        // ignores scale too. With the centre at z 0.1, a hub at 1.3 is front; one at exactly 0.1
        // is rear.
        const Vector3 hub = transform().rotation().inverse() *
                            (wheel.transform().transformPoint(wheel.center()) - transform().position());
        return hub.z > body.centerOfMass().z;
    };
    // For Rear the left comparison is false, so it matches the wheels for which isFront is false.
    auto on = [&](Axles axles, const WheelCollider& wheel) {
        return axles == Axles::All || (axles == Axles::Front) == isFront(wheel);
    };
    const float speed = forwardSpeed();
    // At 10 m/s an input of -1 brakes; once the speed is down to 0.5 the same input becomes
    // reverse motor torque. An input of 0 is never braking, so the car coasts.
    const bool braking = (vertical < 0 && speed > kReverseSpeed) || (vertical > 0 && speed < -kReverseSpeed);
    const auto driving =
        std::count_if(all.begin(), all.end(), [&](const WheelCollider* w) { return on(driveWheels_, *w); });
    // With 1500 of engine torque, an input of 0.5 and two driving wheels, each gets 375. The test
    // for 0 avoids a division by zero when no wheel is on the chosen axle.
    const float motor =
        braking || driving == 0 ? 0.0f : engineTorque_ * vertical / static_cast<float>(driving);
    const float brake =
        braking ? std::max(brakeTorque_, 0.0f) * std::fabs(vertical) / static_cast<float>(all.size()) : 0.0f;
    const float steer = horizontal * maxSteerAngle_;
    // Wheels outside the chosen axles are written too, with 0, so no torque or angle from an
    // earlier call or axle setting stays on them.
    for (WheelCollider* wheel : all) {
        wheel->setMotorTorque(on(driveWheels_, *wheel) ? motor : 0.0f);
        wheel->setBrakeTorque(brake);
        wheel->setSteerAngle(on(steerWheels_, *wheel) ? steer : 0.0f);
    }
}

void VehicleController::reflect(TypeBuilder<VehicleController>& type) {
    type.name("Seaside.Vehicles.VehicleController");
    type.field("engineTorque", &VehicleController::engineTorque_)
        .range(0, 1e6f)
        .hint("Newton-metres at full throttle, shared evenly by the driving wheels");
    type.field("brakeTorque", &VehicleController::brakeTorque_)
        .range(0, 1e6f)
        .hint("Newton-metres at full brake, shared evenly by all wheels");
    type.field("maxSteerAngle", &VehicleController::maxSteerAngle_)
        .range(0, 90)
        .hint("Degrees at full steering");
    type.field("driveWheels", &VehicleController::driveWheels_)
        .enumNames(kAxleNames)
        .hint("The wheels the engine drives: ahead of the centre of mass (Front), the others (Rear), or all");
    type.field("steerWheels", &VehicleController::steerWheels_)
        .enumNames(kAxleNames)
        .hint("The wheels that steer");
}

} // namespace seaside
