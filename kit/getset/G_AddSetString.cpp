/*
 * Copies one text reference into another at chosen moments. onCreate turns the selection into
 * selectedEnums; the activation, deactivation and entry methods each hand that set and their own
 * moment to fireMoment, with the same action name and delay. onCreate has to come first, since
 * those methods look at selectedEnums and not at the selection itself.
 */
#include "kit/getset/G_AddSetString.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnDeactivate", "OnTrigger"};
// A name added without raising the count, or the reverse, stops the build.
static_assert(std::size(kTimerEventNames) == G_AddSetString::kTimerEventCount);
} // namespace

// Worked out once, so a later change to selectTriggerEvent does not reach the moments that follow.
void G_AddSetString::onCreate() { selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount); }

void G_AddSetString::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerSetValue", triggerTime);
}

void G_AddSetString::onDeactivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnDeactivate, "TriggerSetValue", triggerTime);
}

void G_AddSetString::OnTriggerSetString() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerSetValue", triggerTime);
}

// The target is a reference: it is written on its own constant side or into its variable.
void G_AddSetString::TriggerSetValue() { targetVariable.Value(newValue.Value()); }

void G_AddSetString::reflect(TypeBuilder<G_AddSetString>& type) {
    type.name("Tarvell.GetSet.G_AddSetString").menu("_Tarvell/GetSet/G_AddSetString");
    type.field("selectTriggerEvent", &G_AddSetString::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that write the text!");
    type.field("targetVariable", &G_AddSetString::targetVariable).hint("HINT: Text reference to write!");
    type.field("newValue", &G_AddSetString::newValue).hint("HINT: Text written into the target!");
    type.field("triggerTime", &G_AddSetString::triggerTime)
        .range(0, 1000)
        .hint("HINT: Delay before the text is written!");
    // Derived from selectTriggerEvent: onCreate overwrites whatever it held before.
    type.field("selectedEnums", &G_AddSetString::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerSetString", &G_AddSetString::OnTriggerSetString);
    // The three fireMoment calls pass this name, so a rename has to reach them all.
    type.action("TriggerSetValue", &G_AddSetString::TriggerSetValue);
}

} // namespace seaside::kit
