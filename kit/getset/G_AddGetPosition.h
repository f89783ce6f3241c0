// Reads a scene object's position into a shared Var_Vector3 through its entry point after a
// delay, the object found by tag or set directly; at most one read pending at a time.
#pragma once

#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetPosition : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };
    enum class SetPositionType : int32_t { Nothing, WorldPosition, LocalPosition };
    enum class PositionInputType : int32_t { Nothing, UseTag, UseTarget };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    SetPositionType selectGetPositionType = SetPositionType::Nothing;
    float delayTime = 0.1f;
    Var_Vector3* targetVariable = nullptr;
    PositionInputType selectPositionInputType = PositionInputType::Nothing;
    Reference_String targetTag;
    Ref<SceneObject> targetObject;

    void OnTriggerGetPosition();

    static void reflect(TypeBuilder<G_AddGetPosition>& type);

private:
    void TriggerGetValue();
};

} // namespace seaside::kit
