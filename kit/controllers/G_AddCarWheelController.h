// A four-wheeled car on wheel colliders: while movement is on it drives every wheel with the same
// torque and steers the front wheels from the "Horizontal" input axis; while off it brakes.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

namespace seaside {
class WheelCollider;
}

namespace seaside::kit {

class G_AddCarWheelController : public Component {
public:
    Ref<SceneObject> target;
    float steerAngl = 25;
    Reference_Float motorForce;
    Reference_Float breakForce;
    Ref<WheelCollider> wheelCol_Front_Right;
    Ref<WheelCollider> wheelCol_Front_Left;
    Ref<WheelCollider> wheelCol_Back_Right;
    Ref<WheelCollider> wheelCol_Back_Left;
    Ref<SceneObject> wheel_Front_Right;
    Ref<SceneObject> wheel_Front_Left;
    Ref<SceneObject> wheel_Back_Right;
    Ref<SceneObject> wheel_Back_Left;
    bool isEnableMove = false;
    float h = 0;

    void onPhysicsStep() override;

    void OnTriggerActivateMove(bool isActive);

    static void reflect(TypeBuilder<G_AddCarWheelController>& type);
};

} // namespace seaside::kit
