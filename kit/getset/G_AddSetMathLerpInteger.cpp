/*
 * Registers the component's type name and menu path with the reflection builder, and nothing else.
 */
#include "kit/getset/G_AddSetMathLerpInteger.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void G_AddSetMathLerpInteger::reflect(TypeBuilder<G_AddSetMathLerpInteger>& type) {
    type.name("Tarvell.GetSet.G_AddSetMathLerpInteger").menu("_Tarvell/GetSet/G_AddSetMathLerpInteger");
}

} // namespace seaside::kit
