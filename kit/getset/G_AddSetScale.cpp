/*
 * Writes a local scale after a delay. The entry point passes a call on only under OnTrigger and
 * schedules TriggerSetValue by name; that action reads the target and newValue when it runs, so
 * the values at that time count.
 */
#include "kit/getset/G_AddSetScale.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
} // namespace

void G_AddSetScale::OnTriggerSetScale() {
    if (selectTriggerEvent == TimerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerSetValue", delayTime);
}

void G_AddSetScale::TriggerSetValue() {
    // Replaces the scale and does not multiply it: (2, 2, 2) on an object at 3 gives 2. An unset
    // target makes this a no-op.
    if (target) target->transform().setLocalScale(newValue.Value());
}

void G_AddSetScale::reflect(TypeBuilder<G_AddSetScale>& type) {
    type.name("Tarvell.GetSet.G_AddSetScale").menu("_Tarvell/GetSet/G_AddSetScale");
    type.field("selectTriggerEvent", &G_AddSetScale::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select when the scale is written!");
    type.field("delayTime", &G_AddSetScale::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the scale is written!");
    type.field("target", &G_AddSetScale::target).hint("HINT: Object that is scaled!");
    type.field("newValue", &G_AddSetScale::newValue).hint("HINT: New local scale!");
    type.entry("OnTriggerSetScale", &G_AddSetScale::OnTriggerSetScale);
    // OnTriggerSetScale schedules by this name, so both strings change together.
    type.action("TriggerSetValue", &G_AddSetScale::TriggerSetValue);
}

} // namespace seaside::kit
