/*
 * Passes the first-frame callback to the inherited OnTriggerEvents, so the response follows the
 * delay instead of running inside the callback.
 */
#include "kit/events/G_AddOnFirstFrame.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddOnFirstFrame::onFirstFrame() { OnTriggerEvents(); }

void G_AddOnFirstFrame::reflect(TypeBuilder<G_AddOnFirstFrame>& type) {
    type.name("Tarvell.Events.G_AddOnFirstFrame").menu("_Tarvell/Events/G_AddOnFirstFrame");
    reflectTrigger(type);
}

} // namespace seaside::kit
