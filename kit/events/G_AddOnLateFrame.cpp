/*
 * Passes every late-frame callback to the inherited OnTriggerEvents, whose pending test keeps a
 * long delay from stacking calls.
 */
#include "kit/events/G_AddOnLateFrame.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnLateFrame::onLateFrame() { OnTriggerEvents(); }

void G_AddOnLateFrame::reflect(TypeBuilder<G_AddOnLateFrame>& type) {
    type.name("Tarvell.Events.G_AddOnLateFrame").menu("_Tarvell/Events/G_AddOnLateFrame");
    reflectTrigger(type);
}

} // namespace seaside::kit
