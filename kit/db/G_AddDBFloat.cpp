#include "kit/db/G_AddDBFloat.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

namespace seaside::kit {

// The key is read at every call, so a key held in a Var_String follows that variable.
void G_AddDBFloat::OnTriggerSetValue() {
    engine().prefs().setFloat(targetKey.Value(), targetVariable.Value());
}

// An absent key reads as 0.
void G_AddDBFloat::OnTriggerGetValue() { targetVariable.Value(engine().prefs().getFloat(targetKey.Value())); }

void G_AddDBFloat::reflect(TypeBuilder<G_AddDBFloat>& type) {
    type.name("Tarvell.DB.G_AddDBFloat").menu("_Tarvell/DB/G_AddDBFloat");
    type.field("targetKey", &G_AddDBFloat::targetKey).hint("HINT: Preference key the value is saved under!");
    type.field("targetVariable", &G_AddDBFloat::targetVariable).hint("HINT: Float saved and loaded!");
    type.entry("OnTriggerSetValue", &G_AddDBFloat::OnTriggerSetValue);
    type.entry("OnTriggerGetValue", &G_AddDBFloat::OnTriggerGetValue);
}

} // namespace seaside::kit
