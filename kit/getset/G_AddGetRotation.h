// Reads a scene object's Euler angles into a shared Var_Vector3 through its entry point after a
// delay, the object found by tag or set directly; at most one read pending at a time.
#pragma once

#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetRotation : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };
    enum class SetRotationType : int32_t { Nothing, WorldRotation, LocalRotation };
    enum class PositionInputType : int32_t { Nothing, UseTag, UseTarget };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    SetRotationType selectGetRotationType = SetRotationType::Nothing;
    float delayTime = 0.1f;
    Var_Vector3* targetVariable = nullptr;
    PositionInputType selectPositionInputType = PositionInputType::Nothing;
    Reference_String targetTag;
    Ref<SceneObject> targetObject;

    void OnTriggerGetRotation();

    static void reflect(TypeBuilder<G_AddGetRotation>& type);

private:
    void TriggerGetValue();
};

} // namespace seaside::kit
