/*
 * Describes the shared text asset for reflection, giving its type name, menu path and one field.
 */
#include "kit/variables/Var_String.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_String::reflect(TypeBuilder<Var_String>& type) {
    type.name("Tarvell.Variables.Var_String").menu("Tarvell/Variables/Var_String");
    type.field("Value", &Var_String::Value).hint("HINT: Shared text value!");
}

} // namespace seaside::kit
