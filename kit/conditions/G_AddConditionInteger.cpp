/*
 * Compares two integer references when the check entry point is called and, if the chosen
 * comparison holds, schedules the response list. The selection travels as a number, from
 * ConditionType to Comparison. The list is reached by name: the text given to schedule must match
 * the action name registered in reflect.
 */
#include "kit/conditions/G_AddConditionInteger.h"

#include "kit/conditions/comparison.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kConditionTypeNames[] = {"LessThan_Target_2", "GreaterThan_Target_2", "Equals_Target_2",
                                               "LessOrEquals_Target_2", "GreaterOrEquals_Target_2"};
static_assert(std::size(kConditionTypeNames) == G_AddConditionInteger::kConditionTypeCount);
// Equal counts catch an enumerator added on one side only; two swapped ones would still compile
// and choose the wrong comparison.
static_assert(G_AddConditionInteger::kConditionTypeCount == kComparisonCount);
} // namespace

// The values are read at the check: a change during the delay does not recall the answer.
void G_AddConditionInteger::OnTriggerCheckInteger() {
    // With targets 3 and 5, selection 0 becomes Comparison::Less, 3 < 5 holds and the list is
    // scheduled; with 5 and 5 nothing is scheduled.
    if (comparisonHolds(static_cast<Comparison>(selectCondition), target_1.Value(), target_2.Value()))
        schedule("TriggerEvents", delayTime.Value());
}

void G_AddConditionInteger::TriggerEvents() { targetEvents.invoke(); }

void G_AddConditionInteger::reflect(TypeBuilder<G_AddConditionInteger>& type) {
    type.name("Tarvell.Conditions.G_AddConditionInteger").menu("_Tarvell/Conditions/G_AddConditionInteger");
    type.field("target_1", &G_AddConditionInteger::target_1)
        .hint("HINT: Integer on the left of the comparison!");
    type.field("selectCondition", &G_AddConditionInteger::selectCondition)
        .enumNames(kConditionTypeNames)
        .hint("HINT: How target 1 compares with target 2!");
    type.field("target_2", &G_AddConditionInteger::target_2)
        .hint("HINT: Integer on the right of the comparison!");
    type.field("delayTime", &G_AddConditionInteger::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddConditionInteger::targetEvents)
        .hint("HINT: Events fired when the comparison holds!");
    type.entry("OnTriggerCheckInteger", &G_AddConditionInteger::OnTriggerCheckInteger);
    type.action("TriggerEvents", &G_AddConditionInteger::TriggerEvents);
}

} // namespace seaside::kit
