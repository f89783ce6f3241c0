#include "kit/conditions/G_AddConditionFloat.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/conditions/comparison.h"
#include "platform/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kConditionTypeNames[] = {"Less_Than_Target_2", "Greater_Than_Target_2",
                                               "Equals_Target_2", "Less_Or_Equals_Target_2",
                                               "Greater_Or_Equals_Target_2"};
static_assert(std::size(kConditionTypeNames) == G_AddConditionFloat::kConditionTypeCount);
static_assert(G_AddConditionFloat::kConditionTypeCount == kComparisonCount);
} // namespace

// The list only reports the selection; the check never reads it.
void G_AddConditionFloat::onCreate() {
    selectedEnum = reportSelectedConditions(static_cast<uint32_t>(selectCondition));
}

// The values are read at the check: a change during the delay does not recall the answer.
void G_AddConditionFloat::OnTriggerCheckFloat() {
    if (comparisonHolds(static_cast<Comparison>(selectCondition), target_1.Value(), target_2.Value()))
        schedule("TriggerEvents", delayTime.Value());
}

void G_AddConditionFloat::TriggerEvents() { targetEvents.invoke(); }

void G_AddConditionFloat::reflect(TypeBuilder<G_AddConditionFloat>& type) {
    type.name("Tarvell.Conditions.G_AddConditionFloat").menu("_Tarvell/Conditions/G_AddConditionFloat");
    type.field("target_1", &G_AddConditionFloat::target_1).hint("HINT: Float on the left of the comparison!");
    type.field("selectCondition", &G_AddConditionFloat::selectCondition, A_Attribute_EnumFlag{})
        .enumNames(kConditionTypeNames)
        .hint("HINT: How target 1 compares with target 2, read as the stored number!");
    type.field("target_2", &G_AddConditionFloat::target_2)
        .hint("HINT: Float on the right of the comparison!");
    type.field("delayTime", &G_AddConditionFloat::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddConditionFloat::targetEvents)
        .hint("HINT: Events fired when the comparison holds!");
    type.field("selectedEnum", &G_AddConditionFloat::selectedEnum)
        .hint("HINT: Selected bits of the condition, filled on creation!");
    type.entry("OnTriggerCheckFloat", &G_AddConditionFloat::OnTriggerCheckFloat);
    type.action("TriggerEvents", &G_AddConditionFloat::TriggerEvents);
}

} // namespace seaside::kit
