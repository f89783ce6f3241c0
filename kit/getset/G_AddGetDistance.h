// Stores the distance between two objects or two points in a reference when a response list
// asks.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetDistance : public Component {
public:
    enum class InputType : int32_t { Nothing, InputObjects, InputValues };

    InputType selectInputType = InputType::Nothing;
    Ref<SceneObject> fromObject;
    Ref<SceneObject> toObject;
    Reference_Vector3 fromPosition;
    Reference_Vector3 toPosition;
    Reference_Float currentDistance;

    void OnTriggerGetCurrentDistance();

    static void reflect(TypeBuilder<G_AddGetDistance>& type);
};

} // namespace seaside::kit
