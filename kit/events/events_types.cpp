/*
 * Registers the kit's event and lifecycle trigger types with the registry in one call, under one
 * family label.
 */
#include "kit/kit_registration.h"

#include "kit/events/E_GameEvent.h"
#include "kit/events/G_AddEventListener.h"
#include "kit/events/G_AddOnActivate.h"
#include "kit/events/G_AddOnCreate.h"
#include "kit/events/G_AddOnDeactivate.h"
#include "kit/events/G_AddOnFirstFrame.h"
#include "kit/events/G_AddOnFrame.h"
#include "kit/events/G_AddOnLateFrame.h"
#include "kit/events/G_AddOnPhysicsStep.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerEventTypes() {
    // A named local, so it lives until the function returns and spans the typeOf calls below; an
    // unnamed temporary would be destroyed at the end of this statement.
    const Registry::Family family("events", "Kit: events and lifecycle triggers");
    Registry::typeOf<E_GameEvent>();
    Registry::typeOf<G_AddEventListener>();
    Registry::typeOf<G_AddOnCreate>();
    Registry::typeOf<G_AddOnActivate>();
    Registry::typeOf<G_AddOnDeactivate>();
    Registry::typeOf<G_AddOnFirstFrame>();
    Registry::typeOf<G_AddOnFrame>();
    Registry::typeOf<G_AddOnPhysicsStep>();
    Registry::typeOf<G_AddOnLateFrame>();
}

} // namespace seaside::kit
