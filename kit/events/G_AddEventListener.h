// Listens to a game event while active: each raise, subject to its condition, schedules its
// response list after its delay (no pending test, so every raise answers).
#pragma once

#include "kit/events/E_GameEvent.h"
#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddEventListener : public Component {
public:
    enum class conditionType : int32_t { Nothing, NoCondition, UseCondition };
    static constexpr int32_t kConditionTypeCount = static_cast<int32_t>(conditionType::UseCondition) + 1;

    E_GameEvent* targetEvent = nullptr;
    conditionType selectCondition = conditionType::Nothing;
    Reference_Boolean responseCondition;
    Reference_Float delayTime;
    ResponseList responseEvents;

    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerEvent();

    static void reflect(TypeBuilder<G_AddEventListener>& type);

private:
    void TriggerEvent();
};

} // namespace seaside::kit
