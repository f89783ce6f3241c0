#include "kit/getset/G_AddSetRandomInteger.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {

// Every call draws and writes; only the response list waits for its pending call. A maximum not
// above the minimum draws from (max, min], or gives min when they are equal.
void G_AddSetRandomInteger::OnTriggerSetRandomInteger() {
    targetInteger.Value(engine().random().range(minValue.Value(), maxValue.Value()));
    scheduleUnlessPending(*this, "TriggerEvents", delayTime);
}

void G_AddSetRandomInteger::TriggerEvents() { targetEvents.invoke(); }

void G_AddSetRandomInteger::reflect(TypeBuilder<G_AddSetRandomInteger>& type) {
    type.name("Tarvell.GetSet.G_AddSetRandomInteger").menu("_Tarvell/GetSet/G_AddSetRandomInteger");
    type.field("minValue", &G_AddSetRandomInteger::minValue).hint("HINT: Smallest number drawn!");
    type.field("maxValue", &G_AddSetRandomInteger::maxValue).hint("HINT: Upper bound, never drawn!");
    type.field("targetInteger", &G_AddSetRandomInteger::targetInteger).hint("HINT: Integer that gets the draw!");
    type.field("delayTime", &G_AddSetRandomInteger::delayTime).hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddSetRandomInteger::targetEvents).hint("HINT: Events fired after a draw!");
    type.entry("OnTriggerSetRandomInteger", &G_AddSetRandomInteger::OnTriggerSetRandomInteger);
    type.action("TriggerEvents", &G_AddSetRandomInteger::TriggerEvents);
}

} // namespace seaside::kit
