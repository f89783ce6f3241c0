/*
 * Passes each activation to the inherited OnTriggerEvents, and also exposes the cancelling entry
 * point so that scenes can wire it.
 */
#include "kit/events/G_AddOnActivate.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnActivate::onActivate() { OnTriggerEvents(); }

void G_AddOnActivate::reflect(TypeBuilder<G_AddOnActivate>& type) {
    type.name("Tarvell.Events.G_AddOnActivate").menu("_Tarvell/Events/G_AddOnActivate");
    reflectTrigger(type);
    type.entry("OnTriggerDisableListner", &G_AddOnActivate::OnTriggerDisableListner);
}

} // namespace seaside::kit
