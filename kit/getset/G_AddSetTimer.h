// A one-shot timer: at the chosen moments it starts, and when its time runs out it invokes its
// response list once. Deactivation or its cancelling entry point stops a running timer.
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetTimer : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    float triggerTime = 0.1f;
    ResponseList targetEvents;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerActivateTimer();
    void OnTriggerDeactivateTimer();

    static void reflect(TypeBuilder<G_AddSetTimer>& type);

private:
    void TriggerTimer();
};

} // namespace seaside::kit
