/*
 * Turns a target to an end rotation through the tween service, starting from the rotation it has
 * at that moment. The published entry point is the one way to start it, and the trigger selection
 * must allow it. TriggerMove stores the id of the tween it starts, and the stop, called directly
 * or on deactivation, cancels by that id, so other tweens on the target keep running.
 */
#include "kit/animations/G_AddAnimationRotate.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Activation is not offered as a trigger here, so OnTrigger has the value 1, not 2 as in the move
// and scale components.
constexpr const char* kEventTypeNames[] = {"Nothing", "OnTrigger"};
static_assert(std::size(kEventTypeNames) == G_AddAnimationRotate::kEventTypeCount);
} // namespace

void G_AddAnimationRotate::onDeactivate() {
    OnTriggerStopAnimation();
}

void G_AddAnimationRotate::OnTriggerPlayAnimation() {
    if (selectTriggerEvent == eventType::OnTrigger) TriggerMove();
}

// Deactivating the object itself (or a parent) leaves the turn running: the object no longer
// counts as active here. Only switching this component off on an active object stops it.
void G_AddAnimationRotate::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy()) return;
    engine().tweens().cancel(tweenID);
}

void G_AddAnimationRotate::TriggerMove() {
    if (!target) return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    // Leaving here, or above for want of a target, keeps the old tweenID, so a stop can still
    // reach the turn started before.
    if (!settings) return;
    // A shake swings the world rotation; every other curve turns the local one.
    const TweenProperty property = selectAnimType == AnimEaseType::easeShake
                                       ? TweenProperty::EulerAngles
                                       : TweenProperty::LocalEulerAngles;
    // The value is the rotation to end on, not an amount to add: on a linear curve, a target at 30
    // degrees about one axis with 90 set for it turns by 60.
    tweenID = engine().tweens().to(property, *target, targetRotation.Value(), animTransitionTime, *settings);
}

void G_AddAnimationRotate::reflect(TypeBuilder<G_AddAnimationRotate>& type) {
    type.name("Tarvell.Animations.G_AddAnimationRotate").menu("_Tarvell/Animations/G_AddAnimationRotate");
    type.field("selectAnimType", &G_AddAnimationRotate::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the turn!");
    type.field("selectTriggerEvent", &G_AddAnimationRotate::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the turn starts!");
    type.field("target", &G_AddAnimationRotate::target).hint("HINT: Object that turns!");
    type.field("targetRotation", &G_AddAnimationRotate::targetRotation)
        .hint("HINT: End rotation as Euler angles in degrees!");
    type.field("loopCount", &G_AddAnimationRotate::loopCount)
        .range(0, 100)
        .hint("HINT: Input animation loop count [Loop = 0 = Infinite]!");
    type.field("animTransitionTime", &G_AddAnimationRotate::animTransitionTime)
        .range(0.1f, 100)
        .hint("HINT: Duration of one pass in seconds!");
    type.field("animDelayTime", &G_AddAnimationRotate::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the turn begins!");
    // The id belongs to a tween of the running service, so it is published as runtime state and
    // not as a setting.
    type.field("tweenID", &G_AddAnimationRotate::tweenID)
        .hint("HINT: Id of the latest tween started!")
        .runtimeOnly();
    type.entry("OnTriggerPlayAnimation", &G_AddAnimationRotate::OnTriggerPlayAnimation);
    type.entry("OnTriggerStopAnimation", &G_AddAnimationRotate::OnTriggerStopAnimation);
}

} // namespace seaside::kit
