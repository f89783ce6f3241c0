// Writes a fixed number into a shared Var_Float through its entry point, after a delay, at most
// one write pending at a time. It has no trigger moments of its own.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetFloat : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnTrigger };
    static constexpr int32_t kTriggerEventCount = static_cast<int32_t>(TriggerEvent::OnTrigger) + 1;

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;  // kept for scenes; the entry point ignores it
    Var_Float* targetVariable = nullptr;
    Reference_Float newValue;
    float triggerTime = 0;

    void OnTriggerSetValue();

    static void reflect(TypeBuilder<G_AddSetFloat>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
