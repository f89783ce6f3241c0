/*
 * Enters the numeric, boolean and text condition types in the type registry as one family.
 */
#include "kit/kit_registration.h"

#include "kit/conditions/G_AddConditionBoolean.h"
#include "kit/conditions/G_AddConditionFloat.h"
#include "kit/conditions/G_AddConditionIF.h"
#include "kit/conditions/G_AddConditionInteger.h"
#include "kit/conditions/G_AddConditionString.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerConditionTypes() {
    // Needs a name: an unnamed temporary would be destroyed before the typeOf calls below instead
    // of spanning them.
    const Registry::Family family("conditions", "Kit: conditions");
    Registry::typeOf<G_AddConditionBoolean>();
    Registry::typeOf<G_AddConditionInteger>();
    Registry::typeOf<G_AddConditionFloat>();
    Registry::typeOf<G_AddConditionIF>();
    Registry::typeOf<G_AddConditionString>();
}

} // namespace seaside::kit
