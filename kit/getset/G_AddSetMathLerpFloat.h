// Moves a float reference from a start value to an end value over two seconds of scaled time,
// frame by frame, and fires its response list once when the end value is reached.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetMathLerpFloat : public Component {
public:
    enum class TriggerEvent : int32_t { Nothing, OnTrigger };
    static constexpr int32_t kTriggerEventCount = static_cast<int32_t>(TriggerEvent::OnTrigger) + 1;

    TriggerEvent selectTriggerEvent = TriggerEvent::Nothing;
    Reference_Float targetVariable;
    Reference_Float currentValue;  // start
    Reference_Float targetValue;   // end
    Reference_Float lerpTime;      // only stops the run when targetTime equals it exactly
    ResponseList targetEvents;
    bool isEnableLerp = false;
    float targetTime = 0;  // the interpolation parameter, 0.5 per scaled second

    void onFrame() override;

    void OnTriggerLerpValue();

    static void reflect(TypeBuilder<G_AddSetMathLerpFloat>& type);

private:
    void advanceTargetTime(float amount);

    float targetTimeCarry_ = 0;  // rounding lost from targetTime so far
};

} // namespace seaside::kit
