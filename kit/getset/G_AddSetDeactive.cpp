/*
 * Switches listed scene objects off after a delay that can be cancelled. The entry point schedules
 * a named action, which fires the events and then deactivates the targets that are still active.
 * Reset switches targets back on at once but leaves a pending deactivation in place, so keeping
 * them on also takes a call to the cancel entry.
 */
#include "kit/getset/G_AddSetDeactive.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
} // namespace

void G_AddSetDeactive::OnTriggerDeactivateTargets() {
    if (targetObjectList.empty() || selectTriggerEvent != TimerEvent::OnTrigger) return;
    // The delay is taken at the call, while the list and the events are read when the action runs.
    scheduleUnlessPending(*this, "TriggerDeactivateAllTargets", delayTime.Value());
}

void G_AddSetDeactive::OnTriggerResetTargets() {
    for (const Ref<SceneObject>& target : targetObjectList)
        if (target && !target->activeInHierarchy()) target->setActive(true);
}

void G_AddSetDeactive::OnTriggerCancelInvoke() {
    // This has to be the name used for scheduling; the selected moment is not checked, so
    // cancelling works under either choice.
    cancel("TriggerDeactivateAllTargets");
}

// The events run first, so they still see the targets active.
void G_AddSetDeactive::TriggerDeactivateAllTargets() {
    targetEvents.invoke();
    // The state is tested after the events have run, so a target they already switched off is
    // skipped.
    for (const Ref<SceneObject>& target : targetObjectList)
        if (target && target->activeInHierarchy()) target->setActive(false);
}

void G_AddSetDeactive::reflect(TypeBuilder<G_AddSetDeactive>& type) {
    type.name("Tarvell.GetSet.G_AddSetDeactive").menu("_Tarvell/GetSet/G_AddSetDeactive");
    type.field("selectTriggerEvent", &G_AddSetDeactive::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: The entry point works only with OnTrigger!");
    type.field("delayTime", &G_AddSetDeactive::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the targets are deactivated!");
    type.field("targetObjectList", &G_AddSetDeactive::targetObjectList).hint("HINT: Objects to deactivate!");
    type.field("targetEvents", &G_AddSetDeactive::targetEvents)
        .hint("HINT: Events fired before the deactivation!");
    type.entry("OnTriggerDeactivateTargets", &G_AddSetDeactive::OnTriggerDeactivateTargets);
    type.entry("OnTriggerResetTargets", &G_AddSetDeactive::OnTriggerResetTargets);
    type.entry("OnTriggerCancelInvoke", &G_AddSetDeactive::OnTriggerCancelInvoke);
    type.action("TriggerDeactivateAllTargets", &G_AddSetDeactive::TriggerDeactivateAllTargets);
}

} // namespace seaside::kit
