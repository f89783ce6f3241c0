/*
 * Writes a value into a shared float variable after a delay. The entry point schedules the write
 * as a named action, taking the delay at the call; the action looks up the target variable and the
 * new value when it runs.
 */
#include "kit/getset/G_AddSetFloat.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnTrigger"};
// Labels match the enum by position, so a differing count stops the build.
static_assert(std::size(kTriggerEventNames) == G_AddSetFloat::kTriggerEventCount);
} // namespace

// The selected event is not consulted here, and a call made while a write is pending adds no
// second one.
void G_AddSetFloat::OnTriggerSetValue() { scheduleUnlessPending(*this, "TriggerSetValue", triggerTime); }

// The value is read now, when the delay has passed, not when the entry point was called.
void G_AddSetFloat::TriggerSetValue() {
    // Without a target variable the action ends with nothing written.
    if (targetVariable) targetVariable->Value = newValue.Value();
}

void G_AddSetFloat::reflect(TypeBuilder<G_AddSetFloat>& type) {
    type.name("Tarvell.GetSet.G_AddSetFloat").menu("_Tarvell/GetSet/G_AddSetFloat");
    type.field("selectTriggerEvent", &G_AddSetFloat::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: Kept for the editor; every call writes the value!");
    type.field("targetVariable", &G_AddSetFloat::targetVariable).hint("HINT: Float variable to write!").required();
    type.field("newValue", &G_AddSetFloat::newValue).hint("HINT: Value written into the variable!");
    type.field("triggerTime", &G_AddSetFloat::triggerTime)
        .range(0, 1000)
        .hint("HINT: Delay before the value is written!");
    type.entry("OnTriggerSetValue", &G_AddSetFloat::OnTriggerSetValue);
    type.action("TriggerSetValue", &G_AddSetFloat::TriggerSetValue);
}

} // namespace seaside::kit
