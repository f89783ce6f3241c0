// Moves a scene object onto a plane point (z 0) or onto another object, through its entry
// point after a delay; at most one move pending at a time.
#pragma once

#include "kit/variables/Var_Vector2.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetPosition2D : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };
    enum class SetPositionType : int32_t { Nothing, WorldPosition, LocalPosition };
    enum class PositionInputType : int32_t { Nothing, UseValue, UseTarget };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    float delayTime = 0.1f;
    Ref<SceneObject> target;
    SetPositionType selectSetPositionType = SetPositionType::Nothing;
    PositionInputType selectPositionInputType = PositionInputType::Nothing;
    Reference_Vector2 newValue;
    Ref<SceneObject> targetObject;

    void OnTriggerSetPosition();

    static void reflect(TypeBuilder<G_AddSetPosition2D>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
