/*
 * Works in two steps: the entry point schedules a named action, and the action finds the source
 * object and copies its position into the shared variable. The position is read when the action
 * runs, so the variable gets the place the object has after the delay. Without a variable, a
 * source or a chosen position type, the variable is not written.
 */
#include "kit/getset/G_AddGetPosition.h"

#include "kit/getset/source_object.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"


namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
constexpr const char* kSetPositionTypeNames[] = {"Nothing", "WorldPosition", "LocalPosition"};
constexpr const char* kPositionInputTypeNames[] = {"Nothing", "UseTag", "UseTarget"};
} // namespace

void G_AddGetPosition::OnTriggerGetPosition() {
    // A trigger during the wait adds no second read: with a delay of 2, triggers at times 0 and 1
    // give one read, due at 2.
    if (selectTriggerEvent == TimerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerGetValue", delayTime);
}

void G_AddGetPosition::TriggerGetValue() {
    if (!targetVariable) return;
    // Looked up on each read and not cached, so an object chosen during the delay is the one used.
    SceneObject* from = sourceObject(engine(), selectPositionInputType, targetTag, targetObject);
    if (!from) return;
    // A child at local (1, 0, 0) under an unrotated, unscaled parent at (5, 0, 0) gives (6, 0, 0)
    // as world and (1, 0, 0) as local position.
    if (selectGetPositionType == SetPositionType::WorldPosition)
        targetVariable->Value = from->transform().position();
    else if (selectGetPositionType == SetPositionType::LocalPosition)
        targetVariable->Value = from->transform().localPosition();
}

void G_AddGetPosition::reflect(TypeBuilder<G_AddGetPosition>& type) {
    type.name("Tarvell.GetSet.G_AddGetPosition").menu("_Tarvell/GetSet/G_AddGetPosition");
    type.field("selectTriggerEvent", &G_AddGetPosition::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select when the value is read!");
    type.field("selectGetPositionType", &G_AddGetPosition::selectGetPositionType)
        .enumNames(kSetPositionTypeNames)
        .hint("HINT: Select world or local value!");
    type.field("delayTime", &G_AddGetPosition::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the value is read!");
    type.field("targetVariable", &G_AddGetPosition::targetVariable)
        .hint("HINT: Vector3 variable that receives the value!")
        .required();
    type.field("selectPositionInputType", &G_AddGetPosition::selectPositionInputType)
        .enumNames(kPositionInputTypeNames)
        .hint("HINT: Select how the source object is found!");
    type.field("targetTag", &G_AddGetPosition::targetTag).hint("HINT: Tag of the source object!");
    type.field("targetObject", &G_AddGetPosition::targetObject).hint("HINT: Source object!");
    type.entry("OnTriggerGetPosition", &G_AddGetPosition::OnTriggerGetPosition);
    // This string must match the one OnTriggerGetPosition schedules, so rename both together.
    type.action("TriggerGetValue", &G_AddGetPosition::TriggerGetValue);
}

} // namespace seaside::kit
