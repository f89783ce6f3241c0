// Writes a fixed vector into a shared Var_Vector3 at the chosen trigger moments (activation,
// deactivation, its entry point), after a delay, at most one write pending at a time.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetVector3 : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnDeactivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    Var_Vector3* targetVariable = nullptr;
    Reference_Vector3 newValue;
    float triggerTime = 0.1f;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerSetValue();

    static void reflect(TypeBuilder<G_AddSetVector3>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
