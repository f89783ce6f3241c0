/*
 * Writes a flag into a shared variable at the selected moments. Creation expands the mask into
 * selectedEnums; activation and the entry point then each pass their own moment, that list and the
 * delay to fireMoment, naming TriggerSetValue as the action that does the write.
 */
#include "kit/getset/G_AddSetBoolean.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnTrigger"};
// Labels match the enum by position, so the build stops if their number differs from the count.
static_assert(std::size(kTimerEventNames) == G_AddSetBoolean::kTimerEventCount);
} // namespace

// The mask is expanded only here, so a later change to it does not reach selectedEnums. A mask of
// 6 has bits 1 and 2 set and stands for OnActivate and OnTrigger.
void G_AddSetBoolean::onCreate() { selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount); }

void G_AddSetBoolean::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerSetValue", delayTime);
}

void G_AddSetBoolean::OnTriggerSetBoolean() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerSetValue", delayTime);
}

void G_AddSetBoolean::TriggerSetValue() {
    // The new value is read when the action runs; without a target variable nothing is written.
    if (targetVariable) targetVariable->Value = newValue.Value();
}

void G_AddSetBoolean::reflect(TypeBuilder<G_AddSetBoolean>& type) {
    type.name("Tarvell.GetSet.G_AddSetBoolean").menu("_Tarvell/GetSet/G_AddSetBoolean");
    type.field("selectTriggerEvent", &G_AddSetBoolean::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that write the value!");
    type.field("delayTime", &G_AddSetBoolean::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the value is written!");
    type.field("targetVariable", &G_AddSetBoolean::targetVariable).hint("HINT: Boolean variable to write!").required();
    type.field("newValue", &G_AddSetBoolean::newValue).hint("HINT: Value written into the variable!");
    type.field("selectedEnums", &G_AddSetBoolean::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerSetBoolean", &G_AddSetBoolean::OnTriggerSetBoolean);
    type.action("TriggerSetValue", &G_AddSetBoolean::TriggerSetValue);
}

} // namespace seaside::kit
