/*
 * Describes the shared flag asset for reflection: its type name, menu path and single editable
 * field.
 */
#include "kit/variables/Var_Boolean.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Boolean::reflect(TypeBuilder<Var_Boolean>& type) {
    type.name("Tarvell.Variables.Var_Boolean").menu("Tarvell/Variables/Var_Boolean");
    type.field("Value", &Var_Boolean::Value).hint("HINT: Shared flag value!");
}

} // namespace seaside::kit
