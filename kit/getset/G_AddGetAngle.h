// Measures how far one object or point lies off the direction an observer faces, in degrees, and
// stores it in a reference when a response list asks.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetAngle : public Component {
public:
    enum class InputType : int32_t { Nothing, InputObjects, InputVector3 };

    InputType selectInputType = InputType::Nothing;
    Ref<SceneObject> fromObject;
    Ref<SceneObject> toObject;
    Ref<SceneObject> fromTarget;
    Reference_Vector3 fromPosition;
    Reference_Vector3 toPosition;
    Reference_Float angle;

    void OnTriggerGetAngle();

    static void reflect(TypeBuilder<G_AddGetAngle>& type);
};

} // namespace seaside::kit
