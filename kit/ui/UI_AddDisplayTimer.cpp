/*
 * Counts a timer down by frame time and writes it to a label, firing one list at a threshold and
 * scheduling another after zero. Starting loads the timer and enables the frame work; reaching
 * zero disables it again, so completion is handled once per run. The threshold list runs directly
 * inside the frame, while the completion list goes through a named delayed call.
 */
#include "kit/ui/UI_AddDisplayTimer.h"

#include "kit/ui/display_text.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void UI_AddDisplayTimer::onFrame() {
    if (!isEnableTimer) return;
    Text* label = targetTextReference.get();
    if (timer > 0 && label) {
        timer -= engine().time().deltaTime;
        label->text = fixedOneDecimalText(timer);
        // Compares with at most, not equality, because frames step over exact values: with a
        // threshold of 3, the timer may go from 3.01 to 2.99.
        if (timer <= currentTime.Value() && !isClosedCurrentEvents) {
            // Set before the list is invoked, so the responses already find it true.
            isClosedCurrentEvents = true;
            targetCurrentEvents.invoke();
        }
        return;
    }
    // Time left but no label: the countdown waits for one.
    if (timer > 0) return;
    // Reached on the frame after the timer runs out, for instance after 0.01 - 0.02 = -0.01, which
    // is then set to zero. Completion needs no label.
    isEnableTimer = false;
    timer = 0;
    if (label) label->text = fixedOneDecimalText(timer);
    // A completion call still waiting from an earlier run is kept and no second one is added.
    if (!isPending("TriggerTimerCompleteEvents")) schedule("TriggerTimerCompleteEvents", delayTime.Value());
}

// Calling this during a countdown starts it over from the full time. It does not cancel a
// completion call that is already pending.
void UI_AddDisplayTimer::OnTriggerStartTimer() {
    isEnableTimer = true;
    timer = targetTime.Value();
}

void UI_AddDisplayTimer::TriggerTimerCompleteEvents() { targetCompleteEvents.invoke(); }

void UI_AddDisplayTimer::reflect(TypeBuilder<UI_AddDisplayTimer>& type) {
    type.name("Tarvell.UI.UI_AddDisplayTimer").menu("_Tarvell/UI/UI_AddDisplayTimer");
    type.field("targetTime", &UI_AddDisplayTimer::targetTime).hint("HINT: Seconds the countdown starts from!");
    type.field("targetTextReference", &UI_AddDisplayTimer::targetTextReference)
        .hint("HINT: Label that shows the time left!");
    type.field("currentTime", &UI_AddDisplayTimer::currentTime)
        .hint("HINT: Time left at which the current events fire!");
    type.field("targetCurrentEvents", &UI_AddDisplayTimer::targetCurrentEvents)
        .hint("HINT: Events fired once when the time left reaches the current time!");
    type.field("delayTime", &UI_AddDisplayTimer::delayTime).hint("HINT: Delay between zero and the complete events!");
    type.field("targetCompleteEvents", &UI_AddDisplayTimer::targetCompleteEvents)
        .hint("HINT: Events fired after the countdown ends!");
    type.field("isEnableTimer", &UI_AddDisplayTimer::isEnableTimer).hint("HINT: The countdown runs while true!");
    type.field("isClosedCurrentEvents", &UI_AddDisplayTimer::isClosedCurrentEvents)
        .hint("HINT: True once the current events have fired!")
        .runtimeOnly();
    type.field("timer", &UI_AddDisplayTimer::timer).hint("HINT: Seconds left!").runtimeOnly();
    type.entry("OnTriggerStartTimer", &UI_AddDisplayTimer::OnTriggerStartTimer);
    // This name must match the string used by isPending and schedule in onFrame.
    type.action("TriggerTimerCompleteEvents", &UI_AddDisplayTimer::TriggerTimerCompleteEvents);
}

} // namespace seaside::kit
