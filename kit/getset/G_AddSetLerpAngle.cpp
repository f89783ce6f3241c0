/*
 * Turns the target a little further towards its goal each frame. Activation takes the starting
 * angles from the target; onFrame then picks a goal from one vector or three floats, eases
 * currentAngle towards it and writes the result back. currentAngle carries the state from one
 * frame to the next.
 */
#include "kit/getset/G_AddSetLerpAngle.h"

#include "platform/core/engine.h"

namespace seaside::kit {
namespace {
constexpr const char* kTriggerEventNames[] = {"Nothing", "OnFrame"};
constexpr const char* kVariableTypeNames[] = {"Nothing", "SingleVariable", "SeperateVariable"};
} // namespace

void G_AddSetLerpAngle::onActivate() {
    // Without a target, currentAngle keeps its earlier value, and a target assigned later is
    // turned from there.
    if (target) currentAngle = target->transform().eulerAngles();
}

void G_AddSetLerpAngle::onFrame() {
    if (selectTriggerEvent != TriggerEvent::OnFrame || !target) return;
    Vector3 goal;
    switch (selectInputVariable) {
    case VariableType::SingleVariable:
        // An unusable source skips the frame without a write; currentAngle stays, so easing
        // resumes from it.
        if (!targetAngle.usable()) return;
        goal = targetAngle.Value();
        break;
    case VariableType::SeperateVariable:
        // One unusable axis stops all three, so the object is never turned towards a partly known
        // goal.
        if (!targetAngleX.usable() || !targetAngleY.usable() || !targetAngleZ.usable()) return;
        goal = {targetAngleX.Value(), targetAngleY.Value(), targetAngleZ.Value()};
        break;
    default:
        // No source: hold the angles the object had on activation.
        target->transform().setEulerAngles(currentAngle);
        return;
    }
    // The share of the remaining arc covered this frame. A rate of 5 and a frame of 0.02 s give
    // 0.1, so 90 degrees left become 81, then 72.9: the turn slows as it nears the goal.
    const float t = transitionTime * engine().time().deltaTime;
    // Easing starts from the stored angles, not from the transform, so a turn made by other code
    // is overwritten.
    currentAngle = {lerpAngle(currentAngle.x, goal.x, t), lerpAngle(currentAngle.y, goal.y, t),
                    lerpAngle(currentAngle.z, goal.z, t)};
    target->transform().setEulerAngles(currentAngle);
}

void G_AddSetLerpAngle::reflect(TypeBuilder<G_AddSetLerpAngle>& type) {
    type.name("Tarvell.GetSet.G_AddSetLerpAngle").menu("_Tarvell/GetSet/G_AddSetLerpAngle");
    type.field("selectTriggerEvent", &G_AddSetLerpAngle::selectTriggerEvent)
        .enumNames(kTriggerEventNames)
        .hint("HINT: Select when the angles are eased!");
    type.field("transitionTime", &G_AddSetLerpAngle::transitionTime)
        .range(0, 1000)
        .hint("HINT: Approach rate per second!");
    type.field("target", &G_AddSetLerpAngle::target).hint("HINT: Object that is turned!");
    type.field("selectInputVariable", &G_AddSetLerpAngle::selectInputVariable)
        .enumNames(kVariableTypeNames)
        .hint("HINT: Select where the target angles come from!");
    type.field("targetAngle", &G_AddSetLerpAngle::targetAngle).hint("HINT: Target angles!");
    type.field("targetAngleX", &G_AddSetLerpAngle::targetAngleX).hint("HINT: Target angle about x!");
    type.field("targetAngleY", &G_AddSetLerpAngle::targetAngleY).hint("HINT: Target angle about y!");
    type.field("targetAngleZ", &G_AddSetLerpAngle::targetAngleZ).hint("HINT: Target angle about z!");
    type.field("currentAngle", &G_AddSetLerpAngle::currentAngle)
        .hint("HINT: Angles written each frame!")
        .runtimeOnly();
}

} // namespace seaside::kit
