/*
 * Registers the component's name and menu path, with no fields, entry points or actions.
 */
#include "kit/getset/G_AddGetPositionTarget.h"

namespace seaside::kit {

void G_AddGetPositionTarget::reflect(TypeBuilder<G_AddGetPositionTarget>& type) {
    type.name("Tarvell.GetSet.G_AddGetPositionTarget").menu("_Tarvell/GetSet/G_AddGetPositionTarget");
}

} // namespace seaside::kit
