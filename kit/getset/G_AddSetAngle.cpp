/*
 * Registers the type name and menu path only, without fields or entries.
 */
#include "kit/getset/G_AddSetAngle.h"

namespace seaside::kit {

void G_AddSetAngle::reflect(TypeBuilder<G_AddSetAngle>& type) {
    type.name("Tarvell.GetSet.G_AddSetAngle").menu("_Tarvell/GetSet/G_AddSetAngle");
}

} // namespace seaside::kit
