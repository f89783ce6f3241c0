/*
 * Passes every frame callback to the inherited OnTriggerEvents, relying on its pending test to
 * keep calls from piling up.
 */
#include "kit/events/G_AddOnFrame.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnFrame::onFrame() { OnTriggerEvents(); }

void G_AddOnFrame::reflect(TypeBuilder<G_AddOnFrame>& type) {
    type.name("Tarvell.Events.G_AddOnFrame").menu("_Tarvell/Events/G_AddOnFrame");
    reflectTrigger(type);
}

} // namespace seaside::kit
