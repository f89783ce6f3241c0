/*
 * Gives the float condition its own type name and menu path, and leaves its members to
 * reflectMembers.
 */
#include "kit/conditions/G_AddConditionFloat.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddConditionFloat::reflect(TypeBuilder<G_AddConditionFloat>& type) {
    type.name("Tarvell.Conditions.G_AddConditionFloat").menu("_Tarvell/Conditions/G_AddConditionFloat");
    reflectMembers(type);
}

} // namespace seaside::kit
