/*
 * Describes the shared object asset for reflection; its one field is a handle, not the object
 * itself.
 */
#include "kit/variables/Var_SceneObject.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_SceneObject::reflect(TypeBuilder<Var_SceneObject>& type) {
    type.name("Tarvell.Variables.Var_SceneObject").menu("Tarvell/Variables/Var_SceneObject");
    type.field("Value", &Var_SceneObject::Value).hint("HINT: Shared scene object!");
}

} // namespace seaside::kit
