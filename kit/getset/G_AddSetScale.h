// Sets a scene object's local scale through its entry point after a delay; at most one write
// pending at a time.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetScale : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    float delayTime = 0.1f;
    Ref<SceneObject> target;
    Reference_Vector3 newValue;

    void OnTriggerSetScale();

    static void reflect(TypeBuilder<G_AddSetScale>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
