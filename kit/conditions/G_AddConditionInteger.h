// Branches a response list on a comparison of two integers: each check that holds schedules the
// list after its delay (no pending test, so every successful check answers).
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>

namespace seaside::kit {

class G_AddConditionInteger : public Component {
public:
    enum class ConditionType : int32_t {
        LessThan_Target_2,
        GreaterThan_Target_2,
        Equals_Target_2,
        LessOrEquals_Target_2,
        GreaterOrEquals_Target_2,
    };
    static constexpr int32_t kConditionTypeCount =
        static_cast<int32_t>(ConditionType::GreaterOrEquals_Target_2) + 1;

    Reference_Integer target_1;
    ConditionType selectCondition = ConditionType::LessThan_Target_2;
    Reference_Integer target_2;
    Reference_Float delayTime;
    ResponseList targetEvents;

    void OnTriggerCheckInteger();

    static void reflect(TypeBuilder<G_AddConditionInteger>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
