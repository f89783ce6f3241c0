/*
 * Ties a component to a game event for as long as it is active: activation registers it and
 * deactivation removes it. A raise calls OnTriggerEvent, which decides at once whether to answer
 * and schedules TriggerEvent by its registered action name; that call then runs the response list.
 */
#include "kit/events/G_AddEventListener.h"

#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kConditionTypeNames[] = {"Nothing", "NoCondition", "UseCondition"};
static_assert(std::size(kConditionTypeNames) == G_AddEventListener::kConditionTypeCount);
} // namespace

// Registering twice does no harm, since the event ignores a listener it already holds.
void G_AddEventListener::onActivate() {
    if (targetEvent) targetEvent->RegisterEvent(this);
}

// targetEvent must still be the event used at activation; if it was changed in between, the
// earlier event keeps this listener in its list.
void G_AddEventListener::onDeactivate() {
    if (targetEvent) targetEvent->UnRegisterEvent(this);
}

// The condition is read at the raise: a condition that turns true during the delay comes too late.
void G_AddEventListener::OnTriggerEvent() {
    // Stays false for Nothing and for a stored number outside the enum, so neither answers.
    bool answer = false;
    switch (selectCondition) {
    case conditionType::UseCondition: answer = responseCondition.Value(); break;
    case conditionType::NoCondition: answer = true; break;
    case conditionType::Nothing: break;
    }
    // Raises at times 0 and 1 with a delay of 3 answer at about 3 and 4.
    if (answer) schedule("TriggerEvent", delayTime.Value());
}

void G_AddEventListener::TriggerEvent() { responseEvents.invoke(); }

void G_AddEventListener::reflect(TypeBuilder<G_AddEventListener>& type) {
    type.name("Tarvell.Events.G_AddEventListener").menu("_Tarvell/Events/G_AddEventListener");
    type.field("targetEvent", &G_AddEventListener::targetEvent).hint("HINT: Game event to listen to!").required();
    type.field("selectCondition", &G_AddEventListener::selectCondition)
        .enumNames(kConditionTypeNames)
        .hint("HINT: When to answer the event!");
    type.field("responseCondition", &G_AddEventListener::responseCondition)
        .hint("HINT: Answer only while this reads true (UseCondition)!");
    type.field("delayTime", &G_AddEventListener::delayTime).range(0, 1000).hint("HINT: Delay of the answer!");
    type.field("responseEvents", &G_AddEventListener::responseEvents).hint("HINT: Events fired as the answer!");
    type.entry("OnTriggerEvent", &G_AddEventListener::OnTriggerEvent);
    type.action("TriggerEvent", &G_AddEventListener::TriggerEvent);
}

} // namespace seaside::kit
