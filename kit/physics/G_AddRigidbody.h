// Sets the mass, drags, gravity use and kinematic flag of a target's rigid body on request,
// from references read at the call or from the call's argument.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

namespace seaside {
class RigidBody;
}

namespace seaside::kit {

class G_AddRigidbody : public Component {
public:
    Ref<SceneObject> target;
    Reference_Float massValue;
    Reference_Float dragValue;
    Reference_Float angularDragValue;
    Ref<RigidBody> targetRigidbody;

    void onCreate() override;

    void OnTriggerSetTargetMass();
    void OnTriggerSetTargetDrag();
    void OnTriggerSetTargetAngularDrag();
    void OnTriggerSetTargetGravity(bool value);
    void OnTriggerSetTargetIsKinematic(bool value);

    static void reflect(TypeBuilder<G_AddRigidbody>& type);

private:
    RigidBody* body() const;
};

} // namespace seaside::kit
