/*
 * Places a target on a plane point or at another object's position, some time after the call. The
 * entry point lets a call through only under OnTrigger; the scheduled TriggerSetValue settles the
 * source first and the space second. An unset target, source or mode leaves the transform alone.
 */
#include "kit/getset/G_AddSetPosition2D.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// These tables list the names in enumerator order and have to change together with the enums.
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
constexpr const char* kSetPositionTypeNames[] = {"Nothing", "WorldPosition", "LocalPosition"};
constexpr const char* kPositionInputTypeNames[] = {"Nothing", "UseValue", "UseTarget"};
} // namespace

void G_AddSetPosition2D::OnTriggerSetPosition() {
    // reflect registers the action under this same string, so renaming it means changing both.
    if (selectTriggerEvent == TimerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerSetValue", delayTime);
}

void G_AddSetPosition2D::TriggerSetValue() {
    if (!target) return;
    Vector3 position;
    switch (selectPositionInputType) {
    case PositionInputType::UseValue: {
        const Vector2 point = newValue.Value();
        // The target's own z is replaced, not kept: a target at z 5 given (3, 4) ends at (3, 4, 0)
        // in the chosen space.
        position = {point.x, point.y, 0};
        break;
    }
    case PositionInputType::UseTarget:
        if (!targetObject) return;
        // Unlike the value case, z comes along: a source at (3, 4, 7) gives z 7.
        position = targetObject->transform().position();
        break;
    default:
        return;
    }
    // The same numbers go to either space, even when they are a source's world point. Under an
    // unrotated, unscaled parent at x 10, LocalPosition with x 3 ends at world x 13.
    if (selectSetPositionType == SetPositionType::WorldPosition)
        target->transform().setPosition(position);
    else if (selectSetPositionType == SetPositionType::LocalPosition)
        target->transform().setLocalPosition(position);
}

void G_AddSetPosition2D::reflect(TypeBuilder<G_AddSetPosition2D>& type) {
    type.name("Tarvell.GetSet.G_AddSetPosition2D").menu("_Tarvell/GetSet/G_AddSetPosition2D");
    type.field("selectTriggerEvent", &G_AddSetPosition2D::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select when the position is written!");
    type.field("delayTime", &G_AddSetPosition2D::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the position is written!");
    type.field("target", &G_AddSetPosition2D::target).hint("HINT: Object that is moved!");
    type.field("selectSetPositionType", &G_AddSetPosition2D::selectSetPositionType)
        .enumNames(kSetPositionTypeNames)
        .hint("HINT: Select world or local position!");
    type.field("selectPositionInputType", &G_AddSetPosition2D::selectPositionInputType)
        .enumNames(kPositionInputTypeNames)
        .hint("HINT: Select where the new position comes from!");
    type.field("newValue", &G_AddSetPosition2D::newValue).hint("HINT: New position in the plane!");
    type.field("targetObject", &G_AddSetPosition2D::targetObject).hint("HINT: Object whose position is taken!");
    type.entry("OnTriggerSetPosition", &G_AddSetPosition2D::OnTriggerSetPosition);
    type.action("TriggerSetValue", &G_AddSetPosition2D::TriggerSetValue);
}

} // namespace seaside::kit
