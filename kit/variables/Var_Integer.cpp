/*
 * Describes the shared integer asset for reflection, giving its type name, menu path and one
 * field.
 */
#include "kit/variables/Var_Integer.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Integer::reflect(TypeBuilder<Var_Integer>& type) {
    type.name("Tarvell.Variables.Var_Integer").menu("Tarvell/Variables/Var_Integer");
    type.field("Value", &Var_Integer::Value).hint("HINT: Shared integer value!");
}

} // namespace seaside::kit
