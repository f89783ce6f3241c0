// A repeating timer: started on activation or through its entry point, it fires its response
// list after a first delay and then at a fixed rate until it is stopped or deactivated.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetTimerRepeat : public Component {
public:
    enum class TimerType : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kTimerTypeCount = static_cast<int32_t>(TimerType::OnTrigger) + 1;

    TimerType selectTimerType = TimerType::Nothing;
    float triggerDelay = 0.1f;
    Reference_Float repeatRate;  // read when the series starts; 0 or less ticks once a frame
    ResponseList targetEvents;

    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerStartRepeatTimer();
    void OnTriggerStopRepeatTimer();

    static void reflect(TypeBuilder<G_AddSetTimerRepeat>& type);

private:
    void startSeries();
    void TriggerTimer();
};

} // namespace seaside::kit
