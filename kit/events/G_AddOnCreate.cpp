/*
 * Passes the creation callback to the inherited OnTriggerEvents; reflectTrigger describes the
 * members shared by the triggers.
 */
#include "kit/events/G_AddOnCreate.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnCreate::onCreate() { OnTriggerEvents(); }

void G_AddOnCreate::reflect(TypeBuilder<G_AddOnCreate>& type) {
    type.name("Tarvell.Events.G_AddOnCreate").menu("_Tarvell/Events/G_AddOnCreate");
    reflectTrigger(type);
}

} // namespace seaside::kit
