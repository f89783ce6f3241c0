/*
 * Copies one vector into a shared variable through a delayed call. Creation unpacks the mask into
 * selectedEnums, and the three moments then pass that list to fireMoment under the same call name,
 * which is why they share a single pending write.
 */
#include "kit/getset/G_AddSetVector3.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnDeactivate", "OnTrigger"};
static_assert(std::size(kTimerEventNames) == G_AddSetVector3::kTimerEventCount);
} // namespace

// Mask 10 has bits 1 and 3 set (2 + 8), which selects OnActivate and OnTrigger but not
// OnDeactivate.
void G_AddSetVector3::onCreate() { selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount); }

void G_AddSetVector3::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerSetValue", triggerTime);
}

// Unlike G_AddSetTimer, deactivation cancels nothing here and may itself request a write.
void G_AddSetVector3::onDeactivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnDeactivate, "TriggerSetValue", triggerTime);
}

void G_AddSetVector3::OnTriggerSetValue() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerSetValue", triggerTime);
}

void G_AddSetVector3::TriggerSetValue() {
    // The vector is read when the delayed call runs, so a change made to newValue during the delay
    // is what gets written. With no target set, the call ends without writing.
    if (targetVariable) targetVariable->Value = newValue.Value();
}

void G_AddSetVector3::reflect(TypeBuilder<G_AddSetVector3>& type) {
    type.name("Tarvell.GetSet.G_AddSetVector3").menu("_Tarvell/GetSet/G_AddSetVector3");
    type.field("selectTriggerEvent", &G_AddSetVector3::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that write the vector!");
    type.field("targetVariable", &G_AddSetVector3::targetVariable).hint("HINT: Vector3 variable to write!").required();
    type.field("newValue", &G_AddSetVector3::newValue).hint("HINT: Vector written into the variable!");
    type.field("triggerTime", &G_AddSetVector3::triggerTime)
        .range(0, 1000)
        .hint("HINT: Delay before the vector is written!");
    type.field("selectedEnums", &G_AddSetVector3::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerSetValue", &G_AddSetVector3::OnTriggerSetValue);
    type.action("TriggerSetValue", &G_AddSetVector3::TriggerSetValue);
}

} // namespace seaside::kit
