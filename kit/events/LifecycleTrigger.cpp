/*
 * Schedules, cancels and fires the response list; scheduling and cancelling go by the action name
 * TriggerEvents, the same string reflectTrigger registers.
 */
#include "kit/events/LifecycleTrigger.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void LifecycleTrigger::OnTriggerEvents() { scheduleUnlessPending(*this, "TriggerEvents", delayTime); }

void LifecycleTrigger::OnTriggerDisableListner() { cancel("TriggerEvents"); }

void LifecycleTrigger::TriggerEvents() { targetEvents.invoke(); }

} // namespace seaside::kit
