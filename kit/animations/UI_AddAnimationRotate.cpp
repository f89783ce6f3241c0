/*
 * A play request passes the event selection and reaches TriggerMove, which combines ease
 * selection, delay and loop count into tween settings and asks the tween service for a turn of the
 * target. No tween id is kept, so a repeated request asks for another tween without looking for a
 * running one. Stopping goes by object instead: deactivation and the stop entry point share one
 * path.
 */
#include "kit/animations/UI_AddAnimationRotate.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kEventTypeNames[] = {"Nothing", "OnTrigger"};
// Compares counts only: OnTrigger is 1, so 1 + 1 = 2 names are required. The order of the names
// has to be kept in step with the enumeration by hand.
static_assert(std::size(kEventTypeNames) == UI_AddAnimationRotate::kEventTypeCount);
} // namespace

void UI_AddAnimationRotate::onDeactivate() {
    OnTriggerStopAnimation();
}

void UI_AddAnimationRotate::OnTriggerPlayAnimation() {
    if (selectTriggerEvent == eventType::OnTrigger) TriggerMove();
}

// Cancels the tweens of this component's own object, not of the target: scenes put the
// component on the element it turns. Ignored while this object is inactive.
void UI_AddAnimationRotate::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy()) return;
    engine().tweens().cancelAll(object());
}

void UI_AddAnimationRotate::TriggerMove() {
    if (!target) return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    // A selection without a curve, such as the default notUsed, ends here before the angle
    // reference is read.
    if (!settings) return;
    const float degrees = targetRotation.Value();
    // The angle travels in the first component although the turn is about z: 90 degrees goes out
    // as {90, 0, 0}.
    engine().tweens().by(TweenProperty::ElementZAngle, *target, {degrees, 0, 0}, animTransitionTime,
                         *settings);
}

void UI_AddAnimationRotate::reflect(TypeBuilder<UI_AddAnimationRotate>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationRotate").menu("_Tarvell/Animations/UI_AddAnimationRotate");
    type.field("selectAnimType", &UI_AddAnimationRotate::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the turn!");
    type.field("selectTriggerEvent", &UI_AddAnimationRotate::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the turn starts!");
    type.field("target", &UI_AddAnimationRotate::target).hint("HINT: Interface element that turns!");
    type.field("targetRotation", &UI_AddAnimationRotate::targetRotation)
        .hint("HINT: Degrees to turn about the element's z axis!");
    type.field("loopCount", &UI_AddAnimationRotate::loopCount)
        .range(0, 100)
        .hint("HINT: Input animation loop count [Loop = 0 = Infinite]!");
    type.field("animTransitionTime", &UI_AddAnimationRotate::animTransitionTime)
        .range(0.1f, 100)
        .hint("HINT: Duration of one pass in seconds!");
    type.field("animDelayTime", &UI_AddAnimationRotate::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the turn begins!");
    type.entry("OnTriggerPlayAnimation", &UI_AddAnimationRotate::OnTriggerPlayAnimation);
    type.entry("OnTriggerStopAnimation", &UI_AddAnimationRotate::OnTriggerStopAnimation);
}

} // namespace seaside::kit
