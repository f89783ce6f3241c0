/*
 * Passes each deactivation to the inherited OnTriggerEvents, which does the scheduling;
 * reflectTrigger describes the shared trigger members.
 */
#include "kit/events/G_AddOnDeactivate.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnDeactivate::onDeactivate() { OnTriggerEvents(); }

void G_AddOnDeactivate::reflect(TypeBuilder<G_AddOnDeactivate>& type) {
    type.name("Tarvell.Events.G_AddOnDeactivate").menu("_Tarvell/Events/G_AddOnDeactivate");
    reflectTrigger(type);
}

} // namespace seaside::kit
