/*
 * Registers the level components as one family: the two start-up components first, then the
 * per-level controller.
 */
#include "kit/kit_registration.h"

#include "kit/levels/G_AddLevel_Controller.h"
#include "kit/levels/G_AddLevel_Initializer.h"
#include "kit/levels/G_AddSetInitializeScenes.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerLevelTypes() {
    // Stays alive through all three registrations below.
    const Registry::Family family("levels", "Kit: levels");
    Registry::typeOf<G_AddLevel_Initializer>();
    Registry::typeOf<G_AddSetInitializeScenes>();
    Registry::typeOf<G_AddLevel_Controller>();
}

} // namespace seaside::kit
