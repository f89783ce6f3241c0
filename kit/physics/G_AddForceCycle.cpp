/*
 * Pushes a list of bodies in turn: a call to OnTriggerAddingForce handles the body at `counter`,
 * moves the counter on and wraps it after the last one. onFirstFrame has to fill rigidBodyList
 * first, since without bodies a call only resets the counter. Bodies and targets are paired by
 * index, so both lists must keep the same order.
 */
#include "kit/physics/G_AddForceCycle.h"

#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
// The name tables are shared with G_AddForceTarget, so a change to one of them must fit the enums
// of both classes.
static_assert(std::size(kApplyForceModeNames) == G_AddForceCycle::kApplyForceModeCount);
static_assert(std::size(kForceDirectionNames) == G_AddForceCycle::kForceDirectionTypeCount);
} // namespace

void G_AddForceCycle::onFirstFrame() { rigidBodyList = collectBodies(targetList, object().name()); }

// Body `counter` takes its axes from entry `counter` of the target list. A counter outside the
// collected bodies (set by a scene) pushes nothing and starts the cycle again.
void G_AddForceCycle::OnTriggerAddingForce() {
    if (!isEnableAddingForce) return;
    Log::info("AddingForce!");
    const std::optional<ForceMode> mode = physicsForceMode(static_cast<int32_t>(selectForceMode));
    const auto direction = static_cast<int32_t>(selectForceDirection);
    // Returns before the counter moves, so a selection without a mode or direction leaves the
    // cycle where it was.
    if (!mode || !isPushDirection(direction, kForceDirectionTypeCount)) return;

    const auto bodies = static_cast<int32_t>(rigidBodyList.size());
    if (counter >= 0 && counter < bodies) {
        RigidBody* body = rigidBodyList[counter].get();
        // The counter was checked against the bodies only; the target list can differ in length
        // and needs its own bound.
        SceneObject* axes = counter < static_cast<int32_t>(targetList.size()) ? targetList[counter].get() : nullptr;
        // A missing body or target skips the push, yet the counter still advances, so one lost
        // object costs one call and does not stall the cycle. With forceSmooth 50 and a step of
        // 0.02 the axis is scaled by 1.
        if (body && axes)
            body->AddForce(pushAxis(axes->transform(), direction) * forceSmooth.Value() * engine().time().deltaTime,
                           *mode);
        ++counter;
    }
    // With three bodies the counter goes 0, 1, 2, and the third push makes it 3, which turns into
    // 0 here, ready for the next call.
    if (counter >= bodies || counter < 0) counter = 0;
}

void G_AddForceCycle::OnTriggerEnableAddingForce() { isEnableAddingForce = true; }
void G_AddForceCycle::OnTriggerDisableAddingForce() { isEnableAddingForce = false; }

void G_AddForceCycle::reflect(TypeBuilder<G_AddForceCycle>& type) {
    type.name("Tarvell.Physicses.G_AddForceCycle").menu("_Tarvell/Physics/G_AddForceCycle");
    type.field("targetList", &G_AddForceCycle::targetList).hint("HINT: Objects whose rigidbodies are pushed in turn!");
    type.field("selectForceDirection", &G_AddForceCycle::selectForceDirection)
        .enumNames(kForceDirectionNames)
        .hint("HINT: Select the axis of each target to push along!");
    type.field("selectForceMode", &G_AddForceCycle::selectForceMode)
        .enumNames(kApplyForceModeNames)
        .hint("HINT: Select the force mode!");
    type.field("forceSmooth", &G_AddForceCycle::forceSmooth).hint("HINT: Amount of the force per second!");
    type.field("rigidBodyList", &G_AddForceCycle::rigidBodyList)
        .hint("HINT: Rigidbodies of the targets, found before the first frame!")
        .runtimeOnly();
    type.field("counter", &G_AddForceCycle::counter)
        .hint("HINT: Index of the next body to push!")
        .runtimeOnly();
    type.field("isEnableAddingForce", &G_AddForceCycle::isEnableAddingForce).hint("HINT: Pushes only while true!");
    type.entry("OnTriggerAddingForce", &G_AddForceCycle::OnTriggerAddingForce);
    type.entry("OnTriggerEnableAddingForce", &G_AddForceCycle::OnTriggerEnableAddingForce);
    type.entry("OnTriggerDisableAddingForce", &G_AddForceCycle::OnTriggerDisableAddingForce);
}

} // namespace seaside::kit
