/*
 * Keeps a two-state switch whose value lives either in the referenced boolean or in isActive, as
 * selectVariableType decides. Activation and the entry point share one flip routine, which stores
 * the new state at once and schedules the matching response list for later. The group lists take a
 * separate path that reads the state and invokes without a delay. With the variable type at
 * Nothing, neither a flip nor a group call does anything.
 */
#include "kit/getset/G_AddSetSwitchBoolean.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Kept in enumerator order. The assertion below compares only the sizes, so two swapped names
// would still compile.
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
static_assert(std::size(kTimerEventNames) == G_AddSetSwitchBoolean::kTimerEventCount);
constexpr const char* kVariableTypeNames[] = {"Nothing", "UseReference", "UseLocal"};
static_assert(std::size(kVariableTypeNames) == G_AddSetSwitchBoolean::kVariableTypeCount);
} // namespace

// Both states start at the inverse and one flip follows, so every activation ends on the initial
// value with its list scheduled (or on the inverse when the flip is switched off).
void G_AddSetSwitchBoolean::onActivate() {
    // With initialValue true in UseLocal mode, isActive becomes false here, the flip turns it to
    // true, and TriggerPositiveEvents is scheduled.
    isActive = !initialValue;
    targetVariable.Value(!initialValue);
    OnTriggerSwitchValue();
}

// No pending test: quick flips queue one list each.
void G_AddSetSwitchBoolean::OnTriggerSwitchValue() {
    // This test also covers the call from onActivate: with the selector at Nothing, activation
    // schedules no list.
    if (selectTriggerEvent != TimerEvent::OnTrigger) return;
    switch (selectVariableType) {
    case VariableType::UseReference: {
        // The new state is held in a local, so the list is chosen from the value just computed and
        // not from a second read of the shared variable.
        const bool state = !targetVariable.Value();
        targetVariable.Value(state);
        scheduleListFor(state);
        break;
    }
    case VariableType::UseLocal:
        isActive = !isActive;
        scheduleListFor(isActive);
        break;
    default:
        break;
    }
}

// Fires at once and leaves the state as it is.
void G_AddSetSwitchBoolean::OnTriggerGroupOffEvents() {
    // The trigger selector is not consulted here, so group events can fire even when flips are
    // switched off.
    bool state = false;
    switch (selectVariableType) {
    case VariableType::UseReference:
        state = targetVariable.Value();
        break;
    case VariableType::UseLocal:
        state = isActive;
        break;
    default:
        // Without a selected state there is no list to pick; returning keeps the false default
        // from firing the negative group.
        return;
    }
    (state ? targetPositiveGroupEvents : targetNegativeGroupEvents).invoke();
}

void G_AddSetSwitchBoolean::scheduleListFor(bool state) {
    // The list is fixed at the moment of the flip. A flip back during the delay does not withdraw
    // this call, so both lists then fire, each after its own delay.
    schedule(state ? "TriggerPositiveEvents" : "TriggerNegativeEvents", delayTime.Value());
}

void G_AddSetSwitchBoolean::TriggerPositiveEvents() { targetPositiveEvents.invoke(); }

void G_AddSetSwitchBoolean::TriggerNegativeEvents() { targetNegativeEvents.invoke(); }

void G_AddSetSwitchBoolean::reflect(TypeBuilder<G_AddSetSwitchBoolean>& type) {
    type.name("Tarvell.GetSet.G_AddSetSwitchBoolean").menu("_Tarvell/GetSet/G_AddSetSwitchBoolean");
    type.field("selectTriggerEvent", &G_AddSetSwitchBoolean::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: The switch flips only when set to OnTrigger!");
    type.field("selectVariableType", &G_AddSetSwitchBoolean::selectVariableType)
        .enumNames(kVariableTypeNames)
        .hint("HINT: Switch the reference or a local state!");
    type.field("targetVariable", &G_AddSetSwitchBoolean::targetVariable).hint("HINT: Boolean that is switched!");
    type.field("initialValue", &G_AddSetSwitchBoolean::initialValue).hint("HINT: State set on every activation!");
    type.field("delayTime", &G_AddSetSwitchBoolean::delayTime).hint("HINT: Delay before the matching events fire!");
    type.field("targetPositiveEvents", &G_AddSetSwitchBoolean::targetPositiveEvents)
        .hint("HINT: Events fired when the state becomes true!");
    type.field("targetNegativeEvents", &G_AddSetSwitchBoolean::targetNegativeEvents)
        .hint("HINT: Events fired when the state becomes false!");
    type.field("targetPositiveGroupEvents", &G_AddSetSwitchBoolean::targetPositiveGroupEvents)
        .hint("HINT: Group events fired while the state is true!");
    type.field("targetNegativeGroupEvents", &G_AddSetSwitchBoolean::targetNegativeGroupEvents)
        .hint("HINT: Group events fired while the state is false!");
    // Activation overwrites this field, so the starting state has to be given through
    // initialValue.
    type.field("isActive", &G_AddSetSwitchBoolean::isActive)
        .hint("HINT: Local state, set while playing!")
        .runtimeOnly();
    type.entry("OnTriggerSwitchValue", &G_AddSetSwitchBoolean::OnTriggerSwitchValue);
    type.entry("OnTriggerGroupOffEvents", &G_AddSetSwitchBoolean::OnTriggerGroupOffEvents);
    // These strings are the ones scheduleListFor passes to the scheduler, so a rename has to
    // change both places.
    type.action("TriggerPositiveEvents", &G_AddSetSwitchBoolean::TriggerPositiveEvents);
    type.action("TriggerNegativeEvents", &G_AddSetSwitchBoolean::TriggerNegativeEvents);
}

} // namespace seaside::kit
