#include "kit/getset/G_AddSetTimerRepeat.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kTimerTypeNames) == G_AddSetTimerRepeat::kTimerTypeCount);
} // namespace

void G_AddSetTimerRepeat::onActivate() {
    if (selectTimerType == TimerType::OnActivate) startSeries();
}

// The series lives in its pending call, so an inactive timer never ticks.
void G_AddSetTimerRepeat::onDeactivate() { OnTriggerStopRepeatTimer(); }

void G_AddSetTimerRepeat::OnTriggerStartRepeatTimer() {
    if (selectTimerType == TimerType::OnTrigger) startSeries();
}

void G_AddSetTimerRepeat::OnTriggerStopRepeatTimer() { cancel("TriggerTimer"); }

// A running series is kept as it is. The scheduler ticks at most once a frame, so a rate of 0
// or less (or not a number) means once every frame in which game time moves on, never a burst.
void G_AddSetTimerRepeat::startSeries() {
    if (isPending("TriggerTimer")) return;
    scheduleRepeating("TriggerTimer", triggerDelay, repeatRate.Value());
}

void G_AddSetTimerRepeat::TriggerTimer() { targetEvents.invoke(); }

void G_AddSetTimerRepeat::reflect(TypeBuilder<G_AddSetTimerRepeat>& type) {
    type.name("Tarvell.GetSet.G_AddSetTimerRepeat").menu("_Tarvell/GetSet/G_AddSetTimerRepeat");
    type.field("selectTimerType", &G_AddSetTimerRepeat::selectTimerType)
        .enumNames(kTimerTypeNames)
        .hint("HINT: What starts the repeating timer!");
    type.field("triggerDelay", &G_AddSetTimerRepeat::triggerDelay)
        .range(0, 1000)
        .hint("HINT: Seconds before the first firing!");
    type.field("repeatRate", &G_AddSetTimerRepeat::repeatRate)
        .hint("HINT: Seconds between firings; 0 or less fires every frame!");
    type.field("targetEvents", &G_AddSetTimerRepeat::targetEvents).hint("HINT: Events fired at each tick!");
    type.entry("OnTriggerStartRepeatTimer", &G_AddSetTimerRepeat::OnTriggerStartRepeatTimer);
    type.entry("OnTriggerStopRepeatTimer", &G_AddSetTimerRepeat::OnTriggerStopRepeatTimer);
    type.action("TriggerTimer", &G_AddSetTimerRepeat::TriggerTimer);
}

} // namespace seaside::kit
