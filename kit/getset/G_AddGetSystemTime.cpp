/*
 * Registers the component's type name and menu path; no field, entry or action is exposed.
 */
#include "kit/getset/G_AddGetSystemTime.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddGetSystemTime::reflect(TypeBuilder<G_AddGetSystemTime>& type) {
    type.name("Tarvell.GetSet.G_AddGetSystemTime").menu("_Tarvell/GetSet/G_AddGetSystemTime");
}

} // namespace seaside::kit
