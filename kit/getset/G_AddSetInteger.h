// Writes a fixed integer into a shared Var_Integer at the chosen trigger moments (activation,
// deactivation, its entry point), after a delay, at most one write pending at a time.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetInteger : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnDeactivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    float delayTime = 0.1f;
    Var_Integer* targetVariable = nullptr;
    Reference_Integer newValue;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerSetInteger();

    static void reflect(TypeBuilder<G_AddSetInteger>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
