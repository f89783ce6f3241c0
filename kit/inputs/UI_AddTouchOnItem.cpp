/*
 * Turns a press or release on the element into a delayed call. The pointer handler checks the
 * flag, then hands a method name and the delay to the scheduler, and the named method invokes its
 * response list. The flag counts only at the moment of the press or release: the trigger methods
 * do not look at it again.
 */
#include "kit/inputs/UI_AddTouchOnItem.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {

UI_AddTouchOnItem::UI_AddTouchOnItem() {
    isEnableTouch.constantValue = true;
    delayTime.constantValue = 0.1f;
}

void UI_AddTouchOnItem::onPointerDown(const PointerEvent&) {
    if (isEnableTouch.Value()) scheduleUnlessPending(*this, "OnTriggerTouchItem", delayTime.Value());
}

void UI_AddTouchOnItem::onPointerUp(const PointerEvent&) {
    if (isEnableTouch.Value()) scheduleUnlessPending(*this, "OnTriggerReleaseItem", delayTime.Value());
}

// Called directly, either trigger fires its list at once, past both the flag and the delay.
void UI_AddTouchOnItem::OnTriggerTouchItem() { onTouchTriggerEvents.invoke(); }
void UI_AddTouchOnItem::OnTriggerReleaseItem() { onReleaseTriggerEvents.invoke(); }

void UI_AddTouchOnItem::reflect(TypeBuilder<UI_AddTouchOnItem>& type) {
    type.name("Tarvell.Inputs.UI_AddTouchOnItem").menu("_Tarvell/Inputs/UI_AddTouchOnItem");
    type.field("isEnableTouch", &UI_AddTouchOnItem::isEnableTouch).hint("HINT: Presses are taken only while true!");
    type.field("delayTime", &UI_AddTouchOnItem::delayTime).hint("HINT: Delay before the events fire!");
    type.field("onTouchTriggerEvents", &UI_AddTouchOnItem::onTouchTriggerEvents)
        .hint("HINT: Events fired when the element is pressed!");
    type.field("onReleaseTriggerEvents", &UI_AddTouchOnItem::onReleaseTriggerEvents)
        .hint("HINT: Events fired when the press is released!");
    type.field("isAlreadyTouched", &UI_AddTouchOnItem::isAlreadyTouched).hint("HINT: Kept, not used!");
    // These names are spelled exactly like the strings the pointer handlers schedule by; rename
    // both together.
    type.entry("OnTriggerTouchItem", &UI_AddTouchOnItem::OnTriggerTouchItem);
    type.entry("OnTriggerReleaseItem", &UI_AddTouchOnItem::OnTriggerReleaseItem);
    type.action("OnTriggerTouchItem", &UI_AddTouchOnItem::OnTriggerTouchItem);
    type.action("OnTriggerReleaseItem", &UI_AddTouchOnItem::OnTriggerReleaseItem);
}

} // namespace seaside::kit
