/*
 * Describes the shared 3D vector for reflection, exposing its three coordinates together as a
 * single field.
 */
#include "kit/variables/Var_Vector3.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Vector3::reflect(TypeBuilder<Var_Vector3>& type) {
    type.name("Tarvell.Variables.Var_Vector3").menu("Tarvell/Variables/Var_Vector3");
    type.field("Value", &Var_Vector3::Value).hint("HINT: Shared 3D vector value!");
}

} // namespace seaside::kit
