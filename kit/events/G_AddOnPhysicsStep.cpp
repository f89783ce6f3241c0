/*
 * Forwards each physics step to the shared scheduling call, and registers its own name and menu
 * before the shared trigger members.
 */
#include "kit/events/G_AddOnPhysicsStep.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnPhysicsStep::onPhysicsStep() { OnTriggerEvents(); }

void G_AddOnPhysicsStep::reflect(TypeBuilder<G_AddOnPhysicsStep>& type) {
    type.name("Tarvell.Events.G_AddOnPhysicsStep").menu("_Tarvell/Events/G_AddOnPhysicsStep");
    reflectTrigger(type);
}

} // namespace seaside::kit
