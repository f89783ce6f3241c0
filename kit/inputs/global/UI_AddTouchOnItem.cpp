/*
 * Passes a press or release on to its response list after a delay, by scheduling the matching
 * trigger method under its name. The flag and the delay are plain members read at each pointer
 * event, so a changed value counts from the next press or release on.
 */
#include "kit/inputs/global/UI_AddTouchOnItem.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit::global {

void UI_AddTouchOnItem::onPointerDown(const PointerEvent&) {
    if (isEnableTouch) scheduleUnlessPending(*this, "OnTriggerTouchItem", delayTime);
}

void UI_AddTouchOnItem::onPointerUp(const PointerEvent&) {
    if (isEnableTouch) scheduleUnlessPending(*this, "OnTriggerReleaseItem", delayTime);
}

void UI_AddTouchOnItem::OnTriggerTouchItem() { onTouchTriggerEvents.invoke(); }
void UI_AddTouchOnItem::OnTriggerReleaseItem() { onReleaseTriggerEvents.invoke(); }

// No menu entry and no inspector hints: this one is not offered to designers.
void UI_AddTouchOnItem::reflect(TypeBuilder<UI_AddTouchOnItem>& type) {
    // The bare name keeps this type apart from the "Tarvell.Inputs." one, whose class name is the
    // same.
    type.name("UI_AddTouchOnItem");
    type.field("isEnableTouch", &UI_AddTouchOnItem::isEnableTouch);
    type.field("delayTime", &UI_AddTouchOnItem::delayTime);
    type.field("onTouchTriggerEvents", &UI_AddTouchOnItem::onTouchTriggerEvents);
    type.field("onReleaseTriggerEvents", &UI_AddTouchOnItem::onReleaseTriggerEvents);
    type.field("isAlreadyTouched", &UI_AddTouchOnItem::isAlreadyTouched);
    // The pointer handlers schedule by these same names, so both must change together.
    type.entry("OnTriggerTouchItem", &UI_AddTouchOnItem::OnTriggerTouchItem);
    type.entry("OnTriggerReleaseItem", &UI_AddTouchOnItem::OnTriggerReleaseItem);
    type.action("OnTriggerTouchItem", &UI_AddTouchOnItem::OnTriggerTouchItem);
    type.action("OnTriggerReleaseItem", &UI_AddTouchOnItem::OnTriggerReleaseItem);
}

} // namespace seaside::kit::global
