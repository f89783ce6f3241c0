/*
 * Moves a target from a start point to an end point through the tween service. A start comes from
 * activation or from the published entry point, and selectTriggerEvent lets one of the two
 * through. Either way the points are first copied from their objects where that input is selected,
 * then TriggerMove puts the target on the start point and queues the timed move. Stopping goes by
 * target, since no tween id is kept.
 */
#include "kit/animations/G_AddAnimationMoveLinear.h"

#include "kit/animations/anim_ease.h"
#include "platform/core/engine.h"

#include <iterator>

namespace seaside::kit {
namespace {
// The labels stand in the order of the enum members, so OnTrigger at index 2 belongs to the member
// with value 2. The assertions compare lengths alone, and two swapped labels would still compile.
constexpr const char* kEventTypeNames[] = {"Nothing", "OnActivate", "OnTrigger"};
constexpr const char* kSpaceTypeNames[] = {"Nothing", "MoveLocal", "MoveGlobal"};
constexpr const char* kInputTypeNames[] = {"Nothing", "InputValue", "InputObject"};
static_assert(std::size(kEventTypeNames) == G_AddAnimationMoveLinear::kEventTypeCount);
static_assert(std::size(kSpaceTypeNames) == G_AddAnimationMoveLinear::kSpaceTypeCount);
// One label list serves both the start and the end input, while the count comes from
// StartInputType, so EndInputType has to keep the same members in the same order.
static_assert(std::size(kInputTypeNames) == G_AddAnimationMoveLinear::kInputTypeCount);
} // namespace

void G_AddAnimationMoveLinear::onActivate() {
    if (selectTriggerEvent != eventType::OnActivate) return;
    // The copy has to come first, because TriggerMove reads the two stored points and not the
    // objects; in the other order the move would run between the points of an earlier start.
    OnTriggerGetCurrentPosition();
    TriggerMove();
}

void G_AddAnimationMoveLinear::onDeactivate() {
    OnTriggerStopAnimation();
}

void G_AddAnimationMoveLinear::OnTriggerPlayAnimation() {
    if (selectTriggerEvent != eventType::OnTrigger) return;
    OnTriggerGetCurrentPosition();
    TriggerMove();
}

// Deactivating the object itself (or a parent) leaves the move running: the object no longer
// counts as active here. Only switching this component off on an active object stops it.
void G_AddAnimationMoveLinear::OnTriggerStopAnimation() {
    if (!object().activeInHierarchy() || !target) return;
    // The call names the target and nothing else, so it is not limited to the move started here:
    // tweens that other components run on the same target are within its reach too.
    engine().tweens().cancelAll(*target);
}

// The local position is copied even for a world-space move; the two agree for a root object.
void G_AddAnimationMoveLinear::OnTriggerGetCurrentPosition() {
    // Start and end are chosen separately, so one point may follow an object while the other keeps
    // its stored value.
    if (selectStartInputType == StartInputType::InputObject && startPositionObject)
        startPosition.Value(startPositionObject->transform().localPosition());
    if (selectEndInputType == EndInputType::InputObject && endPositionObject)
        endPosition.Value(endPositionObject->transform().localPosition());
}

void G_AddAnimationMoveLinear::TriggerMove() {
    if (!target) return;
    const auto settings = animationSettings(selectAnimType, animDelayTime, loopCount);
    if (!settings) return;
    TweenProperty property;
    // Nothing, or a number outside the list, returns before the points are read or the target is
    // touched.
    switch (selectMoveSpace) {
    case spaceType::MoveLocal:
        property = TweenProperty::LocalPosition;
        break;
    case spaceType::MoveGlobal:
        property = TweenProperty::Position;
        break;
    default:
        return;
    }
    // Both points are read before anything moves, so a faulty reference leaves the target alone.
    const Vector3 start = startPosition.Value();
    const Vector3 end = endPosition.Value();
    TweenService& tweens = engine().tweens();
    // A zero-length tween places the target on the start point at once; the move then takes that
    // point as its start value, so every pass begins there again.
    tweens.to(property, *target, start, 0);
    // The curve, delay and loops go with this second tween alone, so the target waits on the start
    // point: with a delay of 2 and a duration of 3 seconds, a single pass ends 5 seconds after the
    // start.
    tweens.to(property, *target, end, animTransitionTime, *settings);
}

void G_AddAnimationMoveLinear::reflect(TypeBuilder<G_AddAnimationMoveLinear>& type) {
    type.name("Tarvell.Animations.G_AddAnimationMoveLinear")
        .menu("_Tarvell/Animations/G_AddAnimationMoveLinear");
    type.field("selectTriggerEvent", &G_AddAnimationMoveLinear::selectTriggerEvent)
        .enumNames(kEventTypeNames)
        .hint("HINT: Select when the move starts!");
    type.field("selectAnimType", &G_AddAnimationMoveLinear::selectAnimType)
        .enumNames(kAnimEaseTypeNames)
        .hint("HINT: Select the easing curve of the move!");
    type.field("selectMoveSpace", &G_AddAnimationMoveLinear::selectMoveSpace)
        .enumNames(kSpaceTypeNames)
        .hint("HINT: Select whether the local or the world position moves!");
    type.field("target", &G_AddAnimationMoveLinear::target).hint("HINT: Object that moves!");
    type.field("selectStartInputType", &G_AddAnimationMoveLinear::selectStartInputType)
        .enumNames(kInputTypeNames)
        .hint("HINT: Select where the start point comes from!");
    type.field("startPositionObject", &G_AddAnimationMoveLinear::startPositionObject)
        .hint("HINT: Object whose local position is the start point!");
    type.field("selectEndInputType", &G_AddAnimationMoveLinear::selectEndInputType)
        .enumNames(kInputTypeNames)
        .hint("HINT: Select where the end point comes from!");
    type.field("endPositionObject", &G_AddAnimationMoveLinear::endPositionObject)
        .hint("HINT: Object whose local position is the end point!");
    type.field("startPosition", &G_AddAnimationMoveLinear::startPosition)
        .hint("HINT: Start point of the move!");
    type.field("endPosition", &G_AddAnimationMoveLinear::endPosition).hint("HINT: End point of the move!");
    type.field("loopCount", &G_AddAnimationMoveLinear::loopCount)
        .range(0, 1000)
        .hint("HINT: Input animation loop count [Loop Count = 0 = Infinite]!");
    type.field("animTransitionTime", &G_AddAnimationMoveLinear::animTransitionTime)
        .range(0.1f, 1000)
        .hint("HINT: Duration of one pass in seconds!");
    type.field("animDelayTime", &G_AddAnimationMoveLinear::animDelayTime)
        .range(0, 100)
        .hint("HINT: Delay before the move begins!");
    // The entry leads to the method that tests selectTriggerEvent, so calling it has no effect
    // while OnActivate is selected.
    type.entry("OnTriggerPlayAnimation", &G_AddAnimationMoveLinear::OnTriggerPlayAnimation);
    type.entry("OnTriggerStopAnimation", &G_AddAnimationMoveLinear::OnTriggerStopAnimation);
}

} // namespace seaside::kit
