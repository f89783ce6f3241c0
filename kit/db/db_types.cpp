/*
 * Enters the saved-value components in the type registry as one family.
 */
#include "kit/kit_registration.h"

#include "kit/db/G_AddDBDeleteValue.h"
#include "kit/db/G_AddDBFloat.h"
#include "kit/db/G_AddDBInteger.h"
#include "kit/db/G_AddDBString.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerSavedValueTypes() {
    // A named local, so it lives until the function returns and spans the registrations below.
    const Registry::Family family("db", "Kit: saved values");
    Registry::typeOf<G_AddDBFloat>();
    Registry::typeOf<G_AddDBInteger>();
    Registry::typeOf<G_AddDBString>();
    Registry::typeOf<G_AddDBDeleteValue>();
}

} // namespace seaside::kit
