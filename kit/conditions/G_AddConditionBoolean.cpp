/*
 * Compares two flags on request and, when they are equal, runs a response list after a delay: the
 * check schedules TriggerEvents by name, and that method invokes the list.
 */
#include "kit/conditions/G_AddConditionBoolean.h"

#include "platform/core/engine.h"

namespace seaside::kit {

// The flags are read at the check: a change during the delay does not recall the answer.
void G_AddConditionBoolean::OnTriggerCheckBoolean() {
    // Tests for equality, not truth: two false flags answer just as two true ones do. Flags that
    // differ schedule nothing, and a call already pending from an earlier check stays in place.
    if (target_1.Value() == target_2.Value()) schedule("TriggerEvents", delayTime.Value());
}

void G_AddConditionBoolean::TriggerEvents() { targetEvents.invoke(); }

void G_AddConditionBoolean::reflect(TypeBuilder<G_AddConditionBoolean>& type) {
    type.name("Tarvell.Conditions.G_AddConditionBoolean").menu("_Tarvell/Conditions/G_AddConditionBoolean");
    type.field("target_1", &G_AddConditionBoolean::target_1).hint("HINT: First flag to compare!");
    type.field("target_2", &G_AddConditionBoolean::target_2).hint("HINT: Second flag to compare!");
    type.field("delayTime", &G_AddConditionBoolean::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddConditionBoolean::targetEvents)
        .hint("HINT: Events fired when both flags are equal!");
    type.entry("OnTriggerCheckBoolean", &G_AddConditionBoolean::OnTriggerCheckBoolean);
    // The string must match the one passed to schedule in OnTriggerCheckBoolean.
    type.action("TriggerEvents", &G_AddConditionBoolean::TriggerEvents);
}

} // namespace seaside::kit
