// Writes a fixed flag into a shared Var_Boolean on activation or through its entry point, after
// a delay, at most one write pending at a time. It has no deactivation moment.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetBoolean : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    float delayTime = 0.1f;
    Var_Boolean* targetVariable = nullptr;
    Reference_Boolean newValue;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;

    void OnTriggerSetBoolean();

    static void reflect(TypeBuilder<G_AddSetBoolean>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
