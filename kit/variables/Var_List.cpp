/*
 * Describes the shared object list for reflection, exposing the whole vector of handles as one
 * field.
 */
#include "kit/variables/Var_List.h"

#include "platform/core/engine.h"

namespace seaside::kit {

void Var_List::reflect(TypeBuilder<Var_List>& type) {
    type.name("Tarvell.Variables.Var_List").menu("Tarvell/Variables/Var_List");
    type.field("Value", &Var_List::Value).hint("HINT: Shared ordered list of scene objects!");
}

} // namespace seaside::kit
