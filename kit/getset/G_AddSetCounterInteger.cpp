/*
 * Gives the integer counter its type name, menu path and result hint, and leaves the rest to
 * reflectMembers.
 */
#include "kit/getset/G_AddSetCounterInteger.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetCounterInteger::reflect(TypeBuilder<G_AddSetCounterInteger>& type) {
    type.name("Tarvell.GetSet.G_AddSetCounterInteger").menu("_Tarvell/GetSet/G_AddSetCounterInteger");
    reflectMembers(type, "HINT: Integer variable that gets the result!");
}

} // namespace seaside::kit
