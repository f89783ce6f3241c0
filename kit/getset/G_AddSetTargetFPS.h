// Fixes the game's target frame rate at 60 on activation or through its entry point, unless its
// switch value reads 0.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetTargetFPS : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    Reference_Float targetFPS;  // only a switch: 0 leaves the frame rate alone

    void onActivate() override;

    void OnTriggerSetTargetFPS();

    static void reflect(TypeBuilder<G_AddSetTargetFPS>& type);

private:
    void TriggerSetTargetFPS();
};

} // namespace seaside::kit
