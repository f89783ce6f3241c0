/*
 * Gives the float counter its type name, menu path and result hint, and leaves the rest to
 * reflectMembers.
 */
#include "kit/getset/G_AddSetCounterFloat.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetCounterFloat::reflect(TypeBuilder<G_AddSetCounterFloat>& type) {
    type.name("Tarvell.GetSet.G_AddSetCounterFloat").menu("_Tarvell/GetSet/G_AddSetCounterFloat");
    reflectMembers(type, "HINT: Float variable that gets the result!");
}

} // namespace seaside::kit
