// Flips a boolean (a reference or its own local state) and fires a positive or a negative
// response list after a delay; every activation resets the state to its initial value.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetSwitchBoolean : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;
    enum class VariableType : int32_t { Nothing, UseReference, UseLocal };
    static constexpr int32_t kVariableTypeCount = static_cast<int32_t>(VariableType::UseLocal) + 1;

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;
    VariableType selectVariableType = VariableType::Nothing;
    Reference_Boolean targetVariable;
    bool initialValue = false;
    Reference_Float delayTime;
    ResponseList targetPositiveEvents;
    ResponseList targetNegativeEvents;
    ResponseList targetPositiveGroupEvents;
    ResponseList targetNegativeGroupEvents;
    bool isActive = false;  // the state in UseLocal mode

    void onActivate() override;

    void OnTriggerSwitchValue();
    void OnTriggerGroupOffEvents();

    static void reflect(TypeBuilder<G_AddSetSwitchBoolean>& type);

private:
    void scheduleListFor(bool state);
    void TriggerPositiveEvents();
    void TriggerNegativeEvents();
};

} // namespace seaside::kit
