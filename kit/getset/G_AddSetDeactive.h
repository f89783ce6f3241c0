// Deactivates scene objects after a delay, firing a response list first while they are still
// active. At most one deactivation is pending at a time, and it can be cancelled.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetDeactive : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    Reference_Float delayTime;
    std::vector<Ref<SceneObject>> targetObjectList;
    ResponseList targetEvents;

    void OnTriggerDeactivateTargets();
    void OnTriggerResetTargets();
    void OnTriggerCancelInvoke();

    static void reflect(TypeBuilder<G_AddSetDeactive>& type);

private:
    void TriggerDeactivateAllTargets();
};

} // namespace seaside::kit
