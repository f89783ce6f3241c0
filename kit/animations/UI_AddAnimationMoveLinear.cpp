/*
 * Moves an interface element once from one anchored position to another through the tween service.
 * Activation or the entry point starts it, provided the trigger selection matches and the target
 * is active in the hierarchy. The component has its own list of curves, which curveOf translates
 * into the shared one before the settings are built. TriggerMove then places the element on the
 * start point and queues the timed move, and stopping cancels by target.
 */
#include "kit/animations/UI_AddAnimationMoveLinear.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
using Anim = UI_AddAnimationMoveLinear::animType;

constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
// These labels follow the numbering of this component's animType, not that of the shared
// AnimEaseType, so the shared label list cannot stand in for them.
constexpr const char* kAnimTypeNames[] = {
    "Nothing",         "EaseInBack",    "EaseOutBack",    "EaseInOutBack",    "EaseInBounce", "EaseOutBounce",
    "EaseInOutBounce", "EaseInCirc",    "EaseOutCirc",    "EaseInOutCirc",    "EaseInCubic",  "EaseOutCubic",
    "EaseInOutCubic",  "EaseInElastic", "EaseOutElastic", "EaseInOutElastic", "EaseInExpo",   "EaseOutExpo",
    "EaseInOutExpo",   "EaseInQuad",    "EaseOutQuad",    "EaseInOutQuad",    "EaseInQuart",  "EaseOutQuart",
    "EaseInOutQuart",  "EaseInQuint",   "EaseOutQuint",   "EaseInOutQuint",   "EaseInSine",   "EaseOutSine",
    "EaseInOutSine",   "EaseLinear",    "EasePunch",      "EaseShake",        "EaseSpring",
};
static_assert(std::size(kEventTypeNames) == UI_AddAnimationMoveLinear::kEventTypeCount);
static_assert(std::size(kAnimTypeNames) == UI_AddAnimationMoveLinear::kAnimTypeCount);

// The shared curve each member names, indexed by the member's value; Nothing names none.
constexpr AnimEaseType kCurveOf[] = {
    AnimEaseType::notUsed,          AnimEaseType::easeInBack,    AnimEaseType::easeOutBack,
    AnimEaseType::easeInOutBack,    AnimEaseType::easeInBounce,  AnimEaseType::easeOutBounce,
    AnimEaseType::easeInOutBounce,  AnimEaseType::easeInCirc,    AnimEaseType::easeOutCirc,
    AnimEaseType::easeInOutCirc,    AnimEaseType::easeInCubic,   AnimEaseType::easeOutCubic,
    AnimEaseType::easeInOutCubic,   AnimEaseType::easeInElastic, AnimEaseType::easeOutElastic,
    AnimEaseType::easeInOutElastic, AnimEaseType::easeInExpo,    AnimEaseType::easeOutExpo,
    AnimEaseType::easeInOutExpo,    AnimEaseType::easeInQuad,    AnimEaseType::easeOutQuad,
    AnimEaseType::easeInOutQuad,    AnimEaseType::easeInQuart,   AnimEaseType::easeOutQuart,
    AnimEaseType::easeInOutQuart,   AnimEaseType::easeInQuint,   AnimEaseType::easeOutQuint,
    AnimEaseType::easeInOutQuint,   AnimEaseType::easeInSine,    AnimEaseType::easeOutSine,
    AnimEaseType::easeInOutSine,    AnimEaseType::linear,        AnimEaseType::punch,
    AnimEaseType::easeShake,        AnimEaseType::easeSpring,
};
// The enum, the labels and the curves must change together. The assertions catch a missing entry
// but not a wrong order: index 31 has to be EaseLinear in the labels and linear in the curves, as
// it is now.
static_assert(std::size(kCurveOf) == UI_AddAnimationMoveLinear::kAnimTypeCount);

// Values read from a scene outside the list name no curve either.
AnimEaseType curveOf(Anim selection) {
    const auto index = static_cast<int32_t>(selection);
    // The check must precede the lookup, since an index outside the array would be undefined
    // behaviour. With 35 entries, 34 still gives easeSpring, while -1 and 35 give notUsed.
    if (index < 0 || index >= UI_AddAnimationMoveLinear::kAnimTypeCount) return AnimEaseType::notUsed;
    return kCurveOf[index];
}
} // namespace

void UI_AddAnimationMoveLinear::onActivate() {
    // The target is tested for being set before it is asked for its state. It is the target's
    // activity that counts for a start, whereas the stop looks at the object carrying this
    // component.
    if (target && target->activeInHierarchy() && selectTriggerEvent == eventType::OnActivate) TriggerMove();
}

void UI_AddAnimationMoveLinear::OnTriggerPlayAnim() {
    if (target && target->activeInHierarchy() && selectTriggerEvent == eventType::OnTrigger) TriggerMove();
}

// While this object is inactive the stop is ignored, as for the scene-object move.
void UI_AddAnimationMoveLinear::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy() || !target) return;
    // No id is kept from TriggerMove, so the stop covers the target as a whole, including tweens
    // started on it elsewhere.
    engine().tweens().cancelAll(*target);
}

void UI_AddAnimationMoveLinear::TriggerMove() {
    if (!target) return;
    rectTransform = target->getComponent<RectTransform>();
    // Plays once: the move has no loop count.
    const auto settings = animationSettings(curveOf(selectAnimType), animDelayTime, 1);
    // Returning here leaves the element where it is, because the jump to the start point comes
    // later.
    if (!settings) return;
    // Both points are read before anything moves, so a faulty reference leaves the element alone.
    const Vector3 start = startPosition.Value();
    const Vector3 end = endPosition.Value();
    TweenService& tweens = engine().tweens();
    // The jump is refused (one error line) when the target is no interface element; then so is the move.
    if (tweens.to(TweenProperty::AnchoredPosition, *target, start, 0) == 0) return;
    // The delay belongs to this tween and not to the jump, so the element rests on the start point
    // meanwhile: with a delay of 1 and a duration of 0.5 seconds it arrives after 1.5 seconds.
    tweens.to(TweenProperty::AnchoredPosition, *target, end, animTransitionTime, *settings);
}

void UI_AddAnimationMoveLinear::reflect(TypeBuilder<UI_AddAnimationMoveLinear>& type) {
    type.name("Tarvell.Animations.UI_AddAnimationMoveLinear")
        .menu("_Tarvell/Animations/UI_AddAnimationMoveLinear");
    type.field("selectTriggerEvent", &UI_AddAnimationMoveLinear::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the move starts!");
    // The label list has to be the local one, because the stored number is an animType value that
    // curveOf translates at each start.
    type.field("selectAnimType", &UI_AddAnimationMoveLinear::selectAnimType)
        .enumNames(kAnimTypeNames)
        .hint("HINT: Select the easing curve of the move!");
    type.field("target", &UI_AddAnimationMoveLinear::target).hint("HINT: Interface element that moves!");
    type.field("animDelayTime", &UI_AddAnimationMoveLinear::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the move begins!");
    type.field("startPosition", &UI_AddAnimationMoveLinear::startPosition)
        .hint("HINT: Anchored start position!");
    type.field("endPosition", &UI_AddAnimationMoveLinear::endPosition).hint("HINT: Anchored end position!");
    // Zero lies within this range, unlike in the scene-object move; the tween then has no length,
    // just like the jump to the start point.
    type.field("animTransitionTime", &UI_AddAnimationMoveLinear::animTransitionTime)
        .range(0, 100)
        .hint("HINT: Duration of the move in seconds!");
    type.field("rectTransform", &UI_AddAnimationMoveLinear::rectTransform)
        .hint("HINT: Rectangle of the target, found at each start!")
        .runtimeOnly();
    // The published name is OnTriggerPlayAnim, shorter than the OnTriggerPlayAnimation of the
    // scene-object animations, so a call by name has to use this form.
    type.entry("OnTriggerPlayAnim", &UI_AddAnimationMoveLinear::OnTriggerPlayAnim);
    type.entry("OnTriggerStopAnimation", &UI_AddAnimationMoveLinear::OnTriggerStopAnimation);
}

} // namespace seaside::kit
