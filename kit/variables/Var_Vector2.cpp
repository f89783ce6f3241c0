/*
 * Describes the shared 2D vector for reflection, exposing both coordinates together as a single
 * field.
 */
#include "kit/variables/Var_Vector2.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Vector2::reflect(TypeBuilder<Var_Vector2>& type) {
    type.name("Tarvell.Variables.Var_Vector2").menu("Tarvell/Variables/Var_Vector2");
    type.field("Value", &Var_Vector2::Value).hint("HINT: Shared 2D vector value!");
}

} // namespace seaside::kit
