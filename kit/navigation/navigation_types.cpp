/*
 * Registers the navigation components with the type registry as one family.
 */
#include "kit/kit_registration.h"

#include "kit/navigation/G_AddAgentRandomSpawn.h"
#include "kit/navigation/G_AddNavmeshAgentController.h"
#include "kit/navigation/G_AddNavmeshAgentPath.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerNavigationTypes() {
    // A named local lives until the function returns, so it spans the typeOf calls; an unnamed
    // temporary would be gone before the first.
    const Registry::Family family("navigation", "Kit: navigation");
    Registry::typeOf<G_AddNavmeshAgentController>();
    Registry::typeOf<G_AddNavmeshAgentPath>();
    Registry::typeOf<G_AddAgentRandomSpawn>();
}

} // namespace seaside::kit
