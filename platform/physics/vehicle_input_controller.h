// VehicleInputController: the scene's driver. At every physics step it hands its vertical
// (throttle) and horizontal (steering) inputs to the current vehicle's controller.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/vehicle_controller.h"

namespace seaside {

class VehicleInputController final : public Component {
public:
    // Each in -1..1: values beyond are clamped, NaN reads as 0. Set them from code each frame;
    // they hold until changed.
    float verticalInput() const { return verticalInput_; }
    void setVerticalInput(float value);
    float horizontalInput() const { return horizontalInput_; }
    void setHorizontalInput(float value);

    // The vehicle driven: the one set, while it is active and enabled; otherwise the first
    // active, enabled VehicleController in scene order, found once and kept while it stays
    // active and enabled (setVehicle searches anew). Null when there is none.
    VehicleController* vehicle() const;
    // Null goes back to the first one in the scene.
    void setVehicle(VehicleController* vehicle) {
        chosen_ = vehicle;
        found_ = nullptr;
    }

    void onPhysicsStep() override;
    // A vehicle no longer driven is left without throttle, brake or steering.
    void onDeactivate() override;

    static void reflect(TypeBuilder<VehicleInputController>& type);

private:
    void release();

    float verticalInput_ = 0;
    float horizontalInput_ = 0;
    Ref<VehicleController> chosen_;
    Ref<VehicleController> driven_;
    mutable Ref<VehicleController> found_; // the search's answer, kept: it walks the whole scene
};

} // namespace seaside
