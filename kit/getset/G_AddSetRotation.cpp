/*
 * Sets a target's rotation from stored angles or from another object. The entry point schedules
 * TriggerSetValue by name under OnTrigger; the action settles the space, then the source of the
 * angles, then writes. The chosen space governs both the reading from a source object and the
 * writing to the target, and all selections are read after the delay.
 */
#include "kit/getset/G_AddSetRotation.h"

#include "kit/getset/trigger_moments.h"
#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
// The names follow the enumerators' order, so tables and enums change together.
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnTrigger"};
constexpr const char* kSetRotationTypeNames[] = {"Nothing", "WorldRotation", "LocalRotation"};
constexpr const char* kRotationInputTypeNames[] = {"Nothing", "UseValue", "UseTarget"};
} // namespace

void G_AddSetRotation::OnTriggerSetRotation() {
    // Must match the action name given in reflect.
    if (selectTriggerEvent == TriggerEvent::OnTrigger) scheduleUnlessPending(*this, "TriggerSetValue", delayTime);
}

void G_AddSetRotation::TriggerSetValue() {
    if (!target) return;
    const bool world = selectSetRotationType == SetRotationType::WorldRotation;
    // Turns away Nothing and any number outside the enum, so that from here on a false world can
    // only mean local.
    if (!world && selectSetRotationType != SetRotationType::LocalRotation) return;
    Vector3 angles;
    switch (selectRotationInputType) {
    case RotationInputType::UseValue:
        // The angles replace the rotation and are not added to it: y 90 on a target already at y
        // 30 gives 90, not 120.
        angles = newValue.Value();
        break;
    // For a source turned 20 about y under a parent turned 90 about y, world mode takes 110 and
    // local mode takes 20.
    case RotationInputType::UseTarget:
        // Without a source the target keeps its rotation, rather than being reset to zero angles.
        if (!targetObject) return;
        // World copies world angles, local copies local angles.
        angles = world ? targetObject->transform().eulerAngles() : targetObject->transform().localEulerAngles();
        break;
    default:
        return;
    }
    if (world)
        target->transform().setEulerAngles(angles);
    else
        target->transform().setLocalEulerAngles(angles);
}

void G_AddSetRotation::reflect(TypeBuilder<G_AddSetRotation>& type) {
    type.name("Tarvell.GetSet.G_AddSetRotation").menu("_Tarvell/GetSet/G_AddSetRotation");
    type.field("selectTriggerEvent", &G_AddSetRotation::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: Select when the rotation is written!");
    type.field("delayTime", &G_AddSetRotation::delayTime)
        .range(0, 1000)
        .hint("HINT: Delay before the rotation is written!");
    type.field("target", &G_AddSetRotation::target).hint("HINT: Object that is turned!");
    type.field("selectSetRotationType", &G_AddSetRotation::selectSetRotationType)
        .enumNames(kSetRotationTypeNames)
        .hint("HINT: Select world or local rotation!");
    type.field("selectRotationInputType", &G_AddSetRotation::selectRotationInputType)
        .enumNames(kRotationInputTypeNames)
        .hint("HINT: Select where the new angles come from!");
    type.field("newValue", &G_AddSetRotation::newValue).hint("HINT: New Euler angles!");
    type.field("targetObject", &G_AddSetRotation::targetObject).hint("HINT: Object whose angles are taken!");
    type.entry("OnTriggerSetRotation", &G_AddSetRotation::OnTriggerSetRotation);
    type.action("TriggerSetValue", &G_AddSetRotation::TriggerSetValue);
}

} // namespace seaside::kit
