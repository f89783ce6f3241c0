#include "kit/db/G_AddDBString.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

namespace seaside::kit {

// The key is read at every call, so a key held in a Var_String follows that variable.
void G_AddDBString::OnTriggerSetValue() {
    engine().prefs().setString(targetKey.Value(), targetVariable.Value());
}

// An absent key reads as the empty text.
void G_AddDBString::OnTriggerGetValue() {
    targetVariable.Value(engine().prefs().getString(targetKey.Value()));
}

void G_AddDBString::reflect(TypeBuilder<G_AddDBString>& type) {
    type.name("Tarvell.DB.G_AddDBString").menu("_Tarvell/DB/G_AddDBString");
    type.field("targetKey", &G_AddDBString::targetKey).hint("HINT: Preference key the value is saved under!");
    type.field("targetVariable", &G_AddDBString::targetVariable).hint("HINT: Text saved and loaded!");
    type.entry("OnTriggerSetValue", &G_AddDBString::OnTriggerSetValue);
    type.entry("OnTriggerGetValue", &G_AddDBString::OnTriggerGetValue);
}

} // namespace seaside::kit
