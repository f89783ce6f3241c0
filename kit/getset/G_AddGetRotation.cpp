/*
 * Splits a rotation read into a request and a delayed action: the entry point schedules by name,
 * then the action resolves the source object and copies its Euler angles into the shared variable.
 * The angles are those the object has when the action runs, not at the request. If the variable,
 * the source or the rotation type is not set, the action ends without writing.
 */
#include "kit/getset/G_AddGetRotation.h"

#include "kit/getset/source_object.h"
#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"


namespace seaside::kit {
namespace {
constexpr const char* kTimerEventNames[] = {"Nothing", "OnTrigger"};
constexpr const char* kSetRotationTypeNames[] = {"Nothing", "WorldRotation", "LocalRotation"};
constexpr const char* kPositionInputTypeNames[] = {"Nothing", "UseTag", "UseTarget"};
} // namespace

void G_AddGetRotation::OnTriggerGetRotation() {
    // While one read waits, more triggers are absorbed: with a delay of 3, triggers at times 0, 1
    // and 2 lead to a single read, due at 3.
    if (selectTriggerEvent == TimerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerGetValue", delayTime);
}

void G_AddGetRotation::TriggerGetValue() {
    // Checked when the action runs, before the source lookup, which would be wasted with nowhere
    // to store the angles.
    if (!targetVariable) return;
    SceneObject* from = sourceObject(engine(), selectPositionInputType, targetTag, targetObject);
    if (!from) return;
    // For turns about the y axis alone, a child at local 30 degrees under a parent at 90 gives 120
    // as world and 30 as local angle.
    if (selectGetRotationType == SetRotationType::WorldRotation)
        targetVariable->Value = from->transform().eulerAngles();
    else if (selectGetRotationType == SetRotationType::LocalRotation)
        targetVariable->Value = from->transform().localEulerAngles();
}

void G_AddGetRotation::reflect(TypeBuilder<G_AddGetRotation>& type) {
    type.name("Tarvell.GetSet.G_AddGetRotation").menu("_Tarvell/GetSet/G_AddGetRotation");
    type.field("selectTriggerEvent", &G_AddGetRotation::selectTriggerEvent)
        .enumNames(kTimerEventNames)
        .hint("HINT: Select when the value is read!");
    type.field("selectGetRotationType", &G_AddGetRotation::selectGetRotationType)
        .enumNames(kSetRotationTypeNames)
        .hint("HINT: Select world or local value!");
    type.field("delayTime", &G_AddGetRotation::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the value is read!");
    type.field("targetVariable", &G_AddGetRotation::targetVariable)
        .hint("HINT: Vector3 variable that receives the value!")
        .required();
    type.field("selectPositionInputType", &G_AddGetRotation::selectPositionInputType)
        .enumNames(kPositionInputTypeNames)
        .hint("HINT: Select how the source object is found!");
    type.field("targetTag", &G_AddGetRotation::targetTag).hint("HINT: Tag of the source object!");
    type.field("targetObject", &G_AddGetRotation::targetObject).hint("HINT: Source object!");
    type.entry("OnTriggerGetRotation", &G_AddGetRotation::OnTriggerGetRotation);
    // The scheduled name in OnTriggerGetRotation has to stay equal to this string.
    type.action("TriggerGetValue", &G_AddGetRotation::TriggerGetValue);
}

} // namespace seaside::kit
