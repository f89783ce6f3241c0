#include "kit/conditions/G_AddConditionIF.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/conditions/comparison.h"
#include "platform/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kConditionTypeNames[] = {"Less_Than_Target_2", "Greater_Than_Target_2",
                                               "Equals_Target_2", "Less_Or_Equals_Target_2",
                                               "Greater_Or_Equals_Target_2"};
static_assert(std::size(kConditionTypeNames) == G_AddConditionIF::kConditionTypeCount);
static_assert(G_AddConditionIF::kConditionTypeCount == kComparisonCount);
} // namespace

// The list only reports the selection; the check never reads it.
void G_AddConditionIF::onCreate() {
    selectedEnum = reportSelectedConditions(static_cast<uint32_t>(selectCondition));
}

// The values are read at the check: a change during the delay does not recall the answer.
void G_AddConditionIF::OnTriggerCheckFloat() {
    if (comparisonHolds(static_cast<Comparison>(selectCondition), target_1.Value(), target_2.Value()))
        schedule("TriggerEvents", delayTime.Value());
}

void G_AddConditionIF::TriggerEvents() { targetEvents.invoke(); }

void G_AddConditionIF::reflect(TypeBuilder<G_AddConditionIF>& type) {
    type.name("Tarvell.Conditions.G_AddConditionIF").menu("_Tarvell/Conditions/G_AddConditionIF");
    type.field("target_1", &G_AddConditionIF::target_1).hint("HINT: Float on the left of the comparison!");
    type.field("selectCondition", &G_AddConditionIF::selectCondition, A_Attribute_EnumFlag{})
        .enumNames(kConditionTypeNames)
        .hint("HINT: How target 1 compares with target 2, read as the stored number!");
    type.field("target_2", &G_AddConditionIF::target_2).hint("HINT: Float on the right of the comparison!");
    type.field("delayTime", &G_AddConditionIF::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddConditionIF::targetEvents)
        .hint("HINT: Events fired when the comparison holds!");
    type.field("selectedEnum", &G_AddConditionIF::selectedEnum)
        .hint("HINT: Selected bits of the condition, filled on creation!");
    type.entry("OnTriggerCheckFloat", &G_AddConditionIF::OnTriggerCheckFloat);
    type.action("TriggerEvents", &G_AddConditionIF::TriggerEvents);
}

} // namespace seaside::kit
