// A guarded, delayed response list: its entry point schedules the list while the condition reads
// true, at most one call pending at a time; a second entry point cancels the pending call.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

namespace seaside::kit {

class G_AddSetTriggerEvents : public Component {
public:
    Reference_Float delayTime;
    Reference_Boolean triggerCondition;
    ResponseList triggerEvents;

    void OnTriggerTargetEvents();
    void OnTriggerDisableListner();

    static void reflect(TypeBuilder<G_AddSetTriggerEvents>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
