// Moves a scene object onto a given point or onto another object, plus an offset, through its
// entry point after a delay; at most one move pending at a time.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetPosition : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };
    enum class SetPositionType : int32_t { Nothing, WorldPosition, LocalPosition };
    enum class PositionInputType : int32_t { Nothing, UseValue, UseTarget };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    float delayTime = 0.1f;
    Ref<SceneObject> target;
    SetPositionType selectSetPositionType = SetPositionType::Nothing;
    PositionInputType selectPositionInputType = PositionInputType::Nothing;
    Reference_Vector3 newValue;
    Ref<SceneObject> targetObject;
    Reference_Vector3 offset;

    void OnTriggerSetPosition();

    static void reflect(TypeBuilder<G_AddSetPosition>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
