// Writes a line to the log naming its own object, for tracing response lists while a level runs.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetDebugLog : public Component {
public:
    Reference_String message;

    void OnTriggerPrintLogMessage();

    static void reflect(TypeBuilder<G_AddSetDebugLog>& type);
};

} // namespace seaside::kit
