/*
 * Puts a response list behind a condition and a delay, both read when the request arrives. The
 * delayed call looks at neither again, so a condition that turns false during the wait does not
 * stop the events; the cancelling entry point does.
 */
#include "kit/getset/G_AddSetTriggerEvents.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetTriggerEvents::OnTriggerTargetEvents() {
    // With a delay of 2 seconds, requests at 0 and 1 give one firing, due at 2, because the second
    // finds a call pending.
    if (triggerCondition.Value()) scheduleUnlessPending(*this, "TriggerEvents", delayTime.Value());
}

void G_AddSetTriggerEvents::OnTriggerDisableListner() { cancel("TriggerEvents"); }

void G_AddSetTriggerEvents::TriggerEvents() { triggerEvents.invoke(); }

void G_AddSetTriggerEvents::reflect(TypeBuilder<G_AddSetTriggerEvents>& type) {
    type.name("Tarvell.GetSet.G_AddSetTriggerEvents").menu("_Tarvell/GetSet/G_AddSetTriggerEvents");
    type.field("delayTime", &G_AddSetTriggerEvents::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the events fire!");
    type.field("triggerCondition", &G_AddSetTriggerEvents::triggerCondition)
        .hint("HINT: Requests are ignored while this reads false!");
    type.field("triggerEvents", &G_AddSetTriggerEvents::triggerEvents).hint("HINT: Events fired after the delay!");
    type.entry("OnTriggerTargetEvents", &G_AddSetTriggerEvents::OnTriggerTargetEvents);
    type.entry("OnTriggerDisableListner", &G_AddSetTriggerEvents::OnTriggerDisableListner);
    type.action("TriggerEvents", &G_AddSetTriggerEvents::TriggerEvents);
}

} // namespace seaside::kit
