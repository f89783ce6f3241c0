// Saves an integer between a reference and the preference store, under a key that is itself a
// text reference read anew at every call; a third entry point clears the whole store.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddDBInteger : public Component {
public:
    Reference_String targetKey;
    Reference_Integer targetVariable;

    void OnTriggerSetValue();
    void OnTriggerGetValue();
    void OnTriggerClearDB();

    static void reflect(TypeBuilder<G_AddDBInteger>& type);
};

} // namespace seaside::kit
