/*
 * Describes the shared float asset for reflection, giving its type name, menu path and one field.
 */
#include "kit/variables/Var_Float.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Float::reflect(TypeBuilder<Var_Float>& type) {
    type.name("Tarvell.Variables.Var_Float").menu("Tarvell/Variables/Var_Float");
    type.field("Value", &Var_Float::Value).hint("HINT: Shared number value!");
}

} // namespace seaside::kit
