// What the seven lifecycle triggers share: at their moment they schedule their response list
// after a delay, unless a call is already pending (so repeating moments fire once per delay).
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

namespace seaside::kit {

class LifecycleTrigger : public Component {
public:
    float delayTime = 0.1f;
    ResponseList targetEvents;

    void OnTriggerEvents();

protected:
    void OnTriggerDisableListner();

    // The fields, entry point and action every trigger registers, after its own name and menu.
    template <class T> static void reflectTrigger(TypeBuilder<T>& type) {
        type.field("delayTime", &LifecycleTrigger::delayTime).range(0, 60).hint("HINT: Delay before the events fire!");
        type.field("targetEvents", &LifecycleTrigger::targetEvents).hint("HINT: Events fired after the delay!");
        type.entry("OnTriggerEvents", &LifecycleTrigger::OnTriggerEvents);
        type.action("TriggerEvents", &LifecycleTrigger::TriggerEvents);
    }

private:
    void TriggerEvents();
};

} // namespace seaside::kit
