// Saves a text between a reference and the preference store, under a key that is itself a
// text reference read anew at every call; both entry points act at once.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddDBString : public Component {
public:
    Reference_String targetKey;
    Reference_String targetVariable;

    void OnTriggerSetValue();
    void OnTriggerGetValue();

    static void reflect(TypeBuilder<G_AddDBString>& type);
};

} // namespace seaside::kit
