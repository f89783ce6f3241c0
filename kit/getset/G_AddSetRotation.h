// Turns a scene object to given Euler angles or to another object's angles through its entry
// point after a delay; at most one turn pending at a time.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetRotation : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnTrigger };
    enum class SetRotationType : int32_t { Nothing, WorldRotation, LocalRotation };
    enum class RotationInputType : int32_t { Nothing, UseValue, UseTarget };

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;
    float delayTime = 0.1f;
    Ref<SceneObject> target;
    SetRotationType selectSetRotationType = SetRotationType::Nothing;
    RotationInputType selectRotationInputType = RotationInputType::Nothing;
    Reference_Vector3 newValue;
    Ref<SceneObject> targetObject;

    void OnTriggerSetRotation();

    static void reflect(TypeBuilder<G_AddSetRotation>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
