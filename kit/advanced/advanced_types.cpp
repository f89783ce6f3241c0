/*
 * Registers the advanced kit components while a single family object is in scope around the calls.
 */
#include "kit/kit_registration.h"

#include "kit/advanced/G_AddCutCube.h"
#include "kit/advanced/G_AddReflectiveLine.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerAdvancedTypes() {
    const Registry::Family family("advanced", "Kit: advanced");
    Registry::typeOf<G_AddReflectiveLine>();
    Registry::typeOf<G_AddCutCube>();
}

} // namespace seaside::kit
