/*
 * Describes the text condition by type name and menu path alone, as it has no members.
 */
#include "kit/conditions/G_AddConditionString.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddConditionString::reflect(TypeBuilder<G_AddConditionString>& type) {
    type.name("Tarvell.Conditions.G_AddConditionString").menu("_Tarvell/Conditions/G_AddConditionString");
}

} // namespace seaside::kit
