// Stores the unit direction from one object or point to another in a reference when a response
// list asks.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetDirection : public Component {
public:
    enum class InputType : int32_t { Nothing, InputObjects, InputVector3 };

    InputType selectInputType = InputType::Nothing;
    Ref<SceneObject> fromObject;
    Ref<SceneObject> toObject;
    Reference_Vector3 fromPosition;
    Reference_Vector3 toPosition;
    Reference_Vector3 direction;

    // Scenes call the direction query by this name.
    void OnTriggerGetDistance();

    static void reflect(TypeBuilder<G_AddGetDirection>& type);
};

} // namespace seaside::kit
