/*
 * Describes the shared transform asset for reflection; the field it exposes is a scene object
 * handle, not a transform.
 */
#include "kit/variables/Var_Transform.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_Transform::reflect(TypeBuilder<Var_Transform>& type) {
    type.name("Tarvell.Variables.Var_Transform").menu("Tarvell/Variables/Var_Transform");
    type.field("Value", &Var_Transform::Value)
        .hint("HINT: Shared transform: the scene object whose transform is meant!");
}

} // namespace seaside::kit
