// The float comparison behind G_AddConditionFloat and G_AddConditionIF, two types that scenes tell
// apart by name only: each check that holds schedules the list after its delay.
#pragma once

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

// OnTriggerCheckFloat compares the two floats and, if the comparison holds, schedules
// TriggerEvents, which invokes the list. Pending calls are not tested for: two successful checks
// within one delay schedule it twice.
class FloatCondition : public Component {
public:
    // The number is cast straight to Comparison at the check, so the order here must follow that
    // enum; the assertion on the two counts would not notice a swap.
    enum class ConditionType : int32_t {
        Less_Than_Target_2,
        Greater_Than_Target_2,
        Equals_Target_2,
        Less_Or_Equals_Target_2,
        Greater_Or_Equals_Target_2,
    };
    static constexpr int32_t kConditionTypeCount =
        static_cast<int32_t>(ConditionType::Greater_Or_Equals_Target_2) + 1;
    // Listed in enum order: index 2 names Equals_Target_2, whose number is 2.
    static constexpr const char* kConditionTypeNames[] = {"Less_Than_Target_2", "Greater_Than_Target_2",
                                                          "Equals_Target_2", "Less_Or_Equals_Target_2",
                                                          "Greater_Or_Equals_Target_2"};

    Reference_Float target_1;
    // Edited as a mask, but the check reads the stored number as one comparison.
    ConditionType selectCondition = ConditionType::Less_Than_Target_2;
    Reference_Float target_2;
    Reference_Float delayTime;
    ResponseList targetEvents;
    // Filled once in onCreate, so a later change of selectCondition does not show up here.
    std::vector<int32_t> selectedEnum;

    void onCreate() override;

    void OnTriggerCheckFloat();

protected:
    void TriggerEvents();

    // A template on the derived type, so that each type built on this class can register the
    // shared members with its own TypeBuilder.
    template <class T> static void reflectMembers(TypeBuilder<T>& type) {
        type.field("target_1", &T::target_1).hint("HINT: Float on the left of the comparison!");
        type.field("selectCondition", &T::selectCondition, A_Attribute_EnumFlag{})
            .enumNames(kConditionTypeNames)
            .hint("HINT: How target 1 compares with target 2, read as the stored number!");
        type.field("target_2", &T::target_2).hint("HINT: Float on the right of the comparison!");
        type.field("delayTime", &T::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
        type.field("targetEvents", &T::targetEvents).hint("HINT: Events fired when the comparison holds!");
        type.field("selectedEnum", &T::selectedEnum)
            .hint("HINT: Selected bits of the condition, filled on creation!")
            .runtimeOnly();
        type.entry("OnTriggerCheckFloat", &T::OnTriggerCheckFloat);
        // The check schedules this method by the same string, so the two must stay equal.
        type.action("TriggerEvents", &FloatCondition::TriggerEvents);
    }
};

} // namespace seaside::kit
