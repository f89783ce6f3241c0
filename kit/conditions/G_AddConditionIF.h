// A second float condition, the same as G_AddConditionFloat under its own name: a check that
// holds schedules the response list after its delay; on creation it reports the selection bits.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/component.h"
#include "platform/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddConditionIF : public Component {
public:
    enum class ConditionType : int32_t {
        Less_Than_Target_2,
        Greater_Than_Target_2,
        Equals_Target_2,
        Less_Or_Equals_Target_2,
        Greater_Or_Equals_Target_2,
    };
    static constexpr int32_t kConditionTypeCount =
        static_cast<int32_t>(ConditionType::Greater_Or_Equals_Target_2) + 1;

    Reference_Float target_1;
    // Edited as a mask, but the check reads the stored number as one comparison.
    ConditionType selectCondition = ConditionType::Less_Than_Target_2;
    Reference_Float target_2;
    Reference_Float delayTime;
    ResponseList targetEvents;
    std::vector<int32_t> selectedEnum;

    void onCreate() override;

    void OnTriggerCheckFloat();

    static void reflect(TypeBuilder<G_AddConditionIF>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
