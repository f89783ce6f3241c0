// Eases a scene object's world Euler angles towards target angles each frame, each axis along
// the shorter arc; it starts again from the object's angles on every activation.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetLerpAngle : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnFrame };
    enum class VariableType : int32_t { Nothing, SingleVariable, SeperateVariable };

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;
    float transitionTime = 0;
    Ref<SceneObject> target;
    VariableType selectInputVariable = VariableType::Nothing;
    Reference_Vector3 targetAngle;
    Reference_Float targetAngleX;
    Reference_Float targetAngleY;
    Reference_Float targetAngleZ;
    Vector3 currentAngle;

    void onActivate() override;
    void onFrame() override;

    static void reflect(TypeBuilder<G_AddSetLerpAngle>& type);
};

} // namespace seaside::kit
