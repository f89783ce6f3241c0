/*
 * Registers a component with just a name and a menu path.
 */
#include "kit/getset/G_AddSetTransfrom.h"

namespace seaside::kit {

void G_AddSetTransfrom::reflect(TypeBuilder<G_AddSetTransfrom>& type) {
    type.name("Tarvell.GetSet.G_AddSetTransfrom").menu("_Tarvell/GetSet/G_AddSetTransfrom");
}

} // namespace seaside::kit
