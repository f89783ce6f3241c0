#include "kit/animations/UI_AddAnimationScale.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
static_assert(std::size(kEventTypeNames) == UI_AddAnimationScale::kEventTypeCount);
} // namespace

void UI_AddAnimationScale::onCreate() {
    rectTransform = target ? target->getComponent<RectTransform>() : nullptr;
}

// Leaves isPlayingAnim alone, so the stop entry point does not cancel this scaling.
void UI_AddAnimationScale::onActivate() {
    if (selectTriggerEvent == eventType::OnActivate) TriggerScale();
}

void UI_AddAnimationScale::onDeactivate() {
    OnTriggerStopAnimation();
}

// Plays once until the next stop, even after its tween has ended.
void UI_AddAnimationScale::OnTriggerPlayAnimation() {
    if (selectTriggerEvent != eventType::OnTrigger || isPlayingAnim) return;
    isPlayingAnim = true;
    TriggerScale();
}

// Ignored while this object is inactive, so deactivating it leaves the scaling running.
void UI_AddAnimationScale::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy() || !isPlayingAnim) return;
    isPlayingAnim = false;
    engine().tweens().cancel(tween_ID);
}

void UI_AddAnimationScale::TriggerScale() {
    if (!target) return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    if (!settings) return;
    // Both values are read before anything changes, so a faulty reference leaves the element alone.
    const Vector3 start = startLocalScale.Value();
    const float factor = targetScale.Value();
    TweenService& tweens = engine().tweens();
    // The jump is refused (one error line) when the target is no interface element; then so is the tween.
    if (tweens.to(TweenProperty::ElementScale, *target, start, 0) == 0) return;
    tween_ID = tweens.to(TweenProperty::ElementScale, *target, start * factor, animTransitionTime, *settings);
}

void UI_AddAnimationScale::reflect(TypeBuilder<UI_AddAnimationScale>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationScale").menu("_Tarvell/Animations/UI_AddAnimationScale");
    type.field("selectAnimType", &UI_AddAnimationScale::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the scaling!");
    type.field("selectTriggerEvent", &UI_AddAnimationScale::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the scaling starts!");
    type.field("target", &UI_AddAnimationScale::target).hint("HINT: Interface element that is scaled!");
    type.field("startLocalScale", &UI_AddAnimationScale::startLocalScale)
        .hint("HINT: Local scale set at each start!");
    type.field("targetScale", &UI_AddAnimationScale::targetScale)
        .hint("HINT: Factor on the start scale that ends the scaling!");
    type.field("loopCount", &UI_AddAnimationScale::loopCount)
        .range(0, 1000)
        .hint("HINT: Input animation loop count [Loop = 0 = Infinite]!");
    type.field("animTransitionTime", &UI_AddAnimationScale::animTransitionTime)
        .range(0.1f, 1000)
        .hint("HINT: Duration of one pass in seconds!");
    type.field("animDelayTime", &UI_AddAnimationScale::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the scaling begins!");
    type.field("isPlayingAnim", &UI_AddAnimationScale::isPlayingAnim)
        .hint("HINT: Started by the entry point and not yet stopped!")
        .runtimeOnly();
    type.field("rectTransform", &UI_AddAnimationScale::rectTransform)
        .hint("HINT: Rectangle of the target, found on creation!")
        .runtimeOnly();
    type.field("tween_ID", &UI_AddAnimationScale::tween_ID)
        .hint("HINT: Id of the latest tween started!")
        .runtimeOnly();
    type.entry("OnTriggerPlayAnimation", &UI_AddAnimationScale::OnTriggerPlayAnimation);
    type.entry("OnTriggerStopAnimation", &UI_AddAnimationScale::OnTriggerStopAnimation);
}

} // namespace seaside::kit
