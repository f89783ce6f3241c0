// Writes ((current x 100) / maximum) / divided into a float reference when called; a zero divisor
// gives infinity or not-a-number, written as it is.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetNumberToPercent : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnTrigger };
    static constexpr int32_t kTriggerEventCount = static_cast<int32_t>(TriggerEvent::OnTrigger) + 1;

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;  // kept for scenes; the entry point ignores it
    Reference_Float currentValue;
    Reference_Float maximumValue;
    Reference_Float devidedValue;
    Reference_Float calculatedValue;

    void OnTriggerCalculatePercentage();

    static void reflect(TypeBuilder<G_AddSetNumberToPercent>& type);
};

} // namespace seaside::kit
