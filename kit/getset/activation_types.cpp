/*
 * Asks the registry for five component types, without opening a family around them.
 * registerGetSetTypes lists the same five, so removing or renaming one of these classes affects
 * both functions.
 */
#include "kit/kit_registration.h"

#include "kit/getset/G_AddSetActive.h"
#include "kit/getset/G_AddSetDeactive.h"
#include "kit/getset/G_AddSetDontDestroy.h"
#include "kit/getset/G_AddSetInstantiate.h"
#include "kit/getset/G_AddSetLayaring.h"
#include "platform/engine.h"

namespace seaside::kit {

void registerActivationTypes() {
    Registry::typeOf<G_AddSetActive>();
    Registry::typeOf<G_AddSetDeactive>();
    Registry::typeOf<G_AddSetInstantiate>();
    Registry::typeOf<G_AddSetDontDestroy>();
    Registry::typeOf<G_AddSetLayaring>();
}

} // namespace seaside::kit
