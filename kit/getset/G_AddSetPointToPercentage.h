// Holds a point-to-percentage setting for scenes that carry one; it does nothing while
// playing and offers no entry point.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetPointToPercentage : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnFrame };
    static constexpr int32_t kTriggerEventCount = static_cast<int32_t>(TriggerEvent::OnFrame) + 1;

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;
    Reference_Float lerpTime;
    Reference_Float minValue;
    Reference_Float maxValue;

    static void reflect(TypeBuilder<G_AddSetPointToPercentage>& type);
};

} // namespace seaside::kit
