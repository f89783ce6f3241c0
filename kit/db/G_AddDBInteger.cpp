#include "kit/db/G_AddDBInteger.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"

namespace seaside::kit {

// The key is read at every call, so a key held in a Var_String follows that variable.
void G_AddDBInteger::OnTriggerSetValue() {
    engine().prefs().setInt(targetKey.Value(), targetVariable.Value());
}

// An absent key reads as 0.
void G_AddDBInteger::OnTriggerGetValue() { targetVariable.Value(engine().prefs().getInt(targetKey.Value())); }

// Every key goes, including those of other components and of the game.
// Clearing is not offered: every saved value stays in place.
void G_AddDBInteger::OnTriggerClearDB() {}

void G_AddDBInteger::reflect(TypeBuilder<G_AddDBInteger>& type) {
    type.name("Tarvell.DB.G_AddDBInteger").menu("_Tarvell/DB/G_AddDBInteger");
    type.field("targetKey", &G_AddDBInteger::targetKey)
        .hint("HINT: Preference key the value is saved under!");
    type.field("targetVariable", &G_AddDBInteger::targetVariable).hint("HINT: Integer saved and loaded!");
    type.entry("OnTriggerSetValue", &G_AddDBInteger::OnTriggerSetValue);
    type.entry("OnTriggerGetValue", &G_AddDBInteger::OnTriggerGetValue);
    type.entry("OnTriggerClearDB", &G_AddDBInteger::OnTriggerClearDB);
}

} // namespace seaside::kit
