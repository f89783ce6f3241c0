/*
 * Turns the chosen moments into one delayed call named TriggerTimer. Creation unpacks the
 * selection mask into selectedEnums, the starting methods pass that list to fireMoment with their
 * own moment, and the delayed call invokes the events. Creation has to come first, because it is
 * what fills the list.
 */
#include "kit/getset/G_AddSetTimer.h"

#include "kit/attributes/A_Attribute_EnumFlag.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kTimerEventNames) == G_AddSetTimer::kTimerEventCount);
} // namespace

// Mask 6 has bits 1 and 2 set (2 + 4), which selects OnActivate and OnTrigger. The mask is
// unpacked only here, so changing selectTriggerEvent later leaves the chosen moments as they were.
void G_AddSetTimer::onCreate() { selectedEnums = selectedMoments(selectTriggerEvent, kTimerEventCount); }

void G_AddSetTimer::onActivate() {
    fireMoment(*this, selectedEnums, TimerEvent::OnActivate, "TriggerTimer", triggerTime);
}

// The timer lives in its pending call, so an inactive timer never fires.
void G_AddSetTimer::onDeactivate() { OnTriggerDeactivateTimer(); }

void G_AddSetTimer::OnTriggerActivateTimer() {
    fireMoment(*this, selectedEnums, TimerEvent::OnTrigger, "TriggerTimer", triggerTime);
}

// No moment is tested, so cancelling works whatever the mask selects.
void G_AddSetTimer::OnTriggerDeactivateTimer() { cancel("TriggerTimer"); }

void G_AddSetTimer::TriggerTimer() { targetEvents.invoke(); }

void G_AddSetTimer::reflect(TypeBuilder<G_AddSetTimer>& type) {
    type.name("Tarvell.GetSet.G_AddSetTimer").menu("_Tarvell/GetSet/G_AddSetTimer");
    type.field("selectTriggerEvent", &G_AddSetTimer::selectTriggerEvent, A_Attribute_EnumFlag{})
        .enumNames(kTimerEventNames)
        .hint("HINT: Select the moments that start the timer!");
    type.field("triggerTime", &G_AddSetTimer::triggerTime).range(0, 1000).hint("HINT: Seconds until the events fire!");
    type.field("targetEvents", &G_AddSetTimer::targetEvents).hint("HINT: Events fired when the timer runs out!");
    type.field("selectedEnums", &G_AddSetTimer::selectedEnums)
        .hint("HINT: Selected moments, filled on creation!")
        .runtimeOnly();
    type.entry("OnTriggerActivateTimer", &G_AddSetTimer::OnTriggerActivateTimer);
    type.entry("OnTriggerDeactivateTimer", &G_AddSetTimer::OnTriggerDeactivateTimer);
    type.action("TriggerTimer", &G_AddSetTimer::TriggerTimer);
}

} // namespace seaside::kit
