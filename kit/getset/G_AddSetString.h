// Writes a text through a string reference (its own constant or a shared Var_String) at the
// chosen trigger moments, after a delay, at most one write pending at a time.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetString : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnDeactivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    Reference_String targetVariable;
    Reference_String newValue;
    float triggerTime = 0.1f;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerSetString();

    static void reflect(TypeBuilder<G_AddSetString>& type);

private:
    void TriggerSetValue();
};

} // namespace seaside::kit
