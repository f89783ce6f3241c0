/*
 * Brings a target's local scale to an end value through the tween service, starting from the scale
 * it has at that moment. Activation and the entry point both lead to TriggerMove, and
 * selectTriggerEvent decides which of them gets through. The id of the started tween is kept in
 * tweenID, which links a start to the later stop.
 */
#include "kit/animations/G_AddAnimationScale.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kEventTypeNames) == G_AddAnimationScale::kEventTypeCount);
} // namespace

void G_AddAnimationScale::onActivate() {
    // The test is for one exact trigger, so with OnTrigger selected an activation leaves the scale
    // alone until the entry point is called.
    if (selectTriggerEvent == eventType::OnActivate) TriggerMove();
}

void G_AddAnimationScale::onDeactivate() {
    OnTriggerStopAnimation();
}

void G_AddAnimationScale::OnTriggerPlayAnimation() {
    if (selectTriggerEvent == eventType::OnTrigger) TriggerMove();
}

// Deactivating the object itself (or a parent) leaves the scaling running: the object no longer
// counts as active here. Only switching this component off on an active object stops it.
void G_AddAnimationScale::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy()) return;
    // Cancelling by id spares other tweens on the same target, such as a move running beside the
    // scaling.
    engine().tweens().cancel(tweenID);
}

void G_AddAnimationScale::TriggerMove() {
    if (!target) return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    // Without settings no tween is started and tweenID keeps its earlier value.
    if (!settings) return;
    // The end scale replaces the present one and does not multiply it: on a linear curve over 4
    // seconds, a target at scale 1 with 2 set stands at 1.5 after 2 seconds of the pass.
    tweenID = engine().tweens().to(TweenProperty::LocalScale, *target, targetScale.Value(),
                                   animTransitionTime, *settings);
}

void G_AddAnimationScale::reflect(TypeBuilder<G_AddAnimationScale>& type) {
    type.name("Tarvell.Animations.G_AddAnimationScale").menu("_Tarvell/Animations/G_AddAnimationScale");
    type.field("selectTriggerEvent", &G_AddAnimationScale::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the scaling starts!");
    type.field("selectAnimType", &G_AddAnimationScale::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the scaling!");
    type.field("target", &G_AddAnimationScale::target).hint("HINT: Object that is scaled!");
    type.field("targetScale", &G_AddAnimationScale::targetScale).hint("HINT: End local scale!");
    type.field("loopCount", &G_AddAnimationScale::loopCount)
        .range(0, 100)
        .hint("HINT: Input animation loop count [Loop = 0 = Infinite]!");
    type.field("animTransitionTime", &G_AddAnimationScale::animTransitionTime)
        .range(0.1f, 100)
        .hint("HINT: Duration of one pass in seconds!");
    type.field("animDelayTime", &G_AddAnimationScale::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the scaling begins!");
    type.field("tweenID", &G_AddAnimationScale::tweenID)
        .hint("HINT: Id of the latest tween started!")
        .runtimeOnly();
    type.entry("OnTriggerPlayAnimation", &G_AddAnimationScale::OnTriggerPlayAnimation);
    type.entry("OnTriggerStopAnimation", &G_AddAnimationScale::OnTriggerStopAnimation);
}

} // namespace seaside::kit
