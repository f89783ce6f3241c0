/*
 * Writes one integer into a shared variable when a selected moment comes. Creation unpacks the
 * mask into selectedEnums, and the activation hook, the deactivation hook and the entry point each
 * hand that list, their own moment and the delay to fireMoment. The write itself happens in
 * TriggerSetValue, reached by its registered name.
 */
#include "kit/getset/G_AddSetInteger.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnDeactivate", "OnTrigger"};
static_assert(std::size(kTimerEventNames) == G_AddSetInteger::kTimerEventCount);
} // namespace

// The mask is unpacked only here, so changing selectTriggerEvent later leaves the moments as they
// were. A mask of 10 has bits 1 and 3 set and so selects OnActivate and OnTrigger.
void G_AddSetInteger::onCreate() { selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount); }

void G_AddSetInteger::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerSetValue", delayTime);
}

void G_AddSetInteger::onDeactivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnDeactivate, "TriggerSetValue", delayTime);
}

void G_AddSetInteger::OnTriggerSetInteger() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerSetValue", delayTime);
}

// The value is read now, when the delay has passed, not when the moment fired.
void G_AddSetInteger::TriggerSetValue() {
    if (targetVariable) targetVariable->Value = newValue.Value();
}

void G_AddSetInteger::reflect(TypeBuilder<G_AddSetInteger>& type) {
    type.name("Tarvell.GetSet.G_AddSetInteger").menu("_Tarvell/GetSet/G_AddSetInteger");
    type.field("selectTriggerEvent", &G_AddSetInteger::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that write the value!");
    type.field("delayTime", &G_AddSetInteger::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the value is written!");
    type.field("targetVariable", &G_AddSetInteger::targetVariable).hint("HINT: Integer variable to write!").required();
    type.field("newValue", &G_AddSetInteger::newValue).hint("HINT: Value written into the variable!");
    type.field("selectedEnums", &G_AddSetInteger::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerSetInteger", &G_AddSetInteger::OnTriggerSetInteger);
    // This name must stay equal to the string the three fireMoment calls pass.
    type.action("TriggerSetValue", &G_AddSetInteger::TriggerSetValue);
}

} // namespace seaside::kit
