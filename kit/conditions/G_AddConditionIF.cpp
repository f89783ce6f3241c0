/*
 * Gives the second float condition a separate type name and menu path; reflectMembers describes
 * its members.
 */
#include "kit/conditions/G_AddConditionIF.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddConditionIF::reflect(TypeBuilder<G_AddConditionIF>& type) {
    type.name("Tarvell.Conditions.G_AddConditionIF").menu("_Tarvell/Conditions/G_AddConditionIF");
    reflectMembers(type);
}

} // namespace seaside::kit
