/*
 * Passes the stored inputs on to one vehicle per physics step. onPhysicsStep() finds it through
 * vehicle(), while driven_ remembers which one got the inputs last, so that release() can zero it
 * when the choice changes or this component is deactivated.
 */
#include "platform/physics/vehicle_input_controller.h"

#include "platform/core/engine.h"
#include "platform/physics/vehicle_controller.h"

#include <algorithm>
#include <cmath>

namespace seaside {
namespace {
float clampedInput(float value) {
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
} // namespace

void VehicleInputController::setVerticalInput(float value) {
    verticalInput_ = clampedInput(value);
}

void VehicleInputController::setHorizontalInput(float value) {
    horizontalInput_ = clampedInput(value);
}

VehicleController* VehicleInputController::vehicle() const {
    // A chosen vehicle that is inactive or disabled is passed over but not forgotten: chosen_ is
    // left as it is, so it takes precedence again once enabled.
    if (VehicleController* chosen = chosen_.get(); chosen && chosen->isActiveAndEnabled()) return chosen;
    if (VehicleController* found = found_.get(); found && found->isActiveAndEnabled()) return found;
    found_ = nullptr;
    for (VehicleController* candidate : engine().findAll<VehicleController>())
        if (candidate->isActiveAndEnabled()) {
            found_ = candidate;
            return candidate;
        }
    return nullptr;
}

void VehicleInputController::release() {
    if (VehicleController* previous = driven_.get()) previous->drive(0, 0);
    driven_ = nullptr;
}

void VehicleInputController::onPhysicsStep() {
    VehicleController* current = vehicle();
    // Has to come before driven_ is overwritten, since release() zeroes the vehicle that driven_
    // still refers to.
    if (driven_.get() != current) release();
    driven_ = current;
    if (current) current->drive(verticalInput_, horizontalInput_);
}

void VehicleInputController::onDeactivate() {
    release();
}

void VehicleInputController::reflect(TypeBuilder<VehicleInputController>& type) {
    type.name("Seaside.Vehicles.VehicleInputController");
}

} // namespace seaside
