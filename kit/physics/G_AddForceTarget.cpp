/*
 * Pushes one rigidbody along an axis of its target, then fires a delayed response list. onActivate
 * looks up the body, so a target that has one must be set before activation. OnTriggerAddingForce
 * passes a row of checks, builds a push scaled by the time step, applies it in the selected way
 * and calls OnTriggerEvents, which schedules TriggerEvents. A call stopped by one of the checks
 * neither pushes nor responds.
 */
#include "kit/physics/G_AddForceTarget.h"

#include "kit/getset/trigger_moments.h"
#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
constexpr const char* kForceTypeNames[] = {"Nothing", "WorldForce", "RelativeForce", "ForceAtPoint"};
// Each table must have as many names as the class's count constant, so a value added on one side
// alone stops the build.
static_assert(std::size(kForceTypeNames) == G_AddForceTarget::kForceTypeCount);
static_assert(std::size(kApplyForceModeNames) == G_AddForceTarget::kApplyForceModeCount);
static_assert(std::size(kForceDirectionNames) == G_AddForceTarget::kForceDirectionTypeCount);
} // namespace

// A target without a body keeps the body an earlier activation found.
void G_AddForceTarget::onActivate() {
    if (!target) {
        Log::error("Target not found on: " + object().name());
    } else if (RigidBody* body = target->getComponent<RigidBody>()) {
        rigidBody = body;
    } else {
        Log::error("Rigidbody missing on: " + target->name());
    }
}

// The push is scaled by the current step (frame or physics step), so a per-step trigger gives a
// steady drive. The response follows every accepted call, pushed or not.
void G_AddForceTarget::OnTriggerAddingForce() {
    if (!isEnableAddingForce) return;
    RigidBody* body = rigidBody.get();
    if (!body || !target) return;
    // This gates the push and does not clamp the speed. With a limit of 10, a body at 9.9 still
    // gets the full push and may end up above 10, while at 10.1 calls do nothing until it slows
    // down. A speed equal to the limit passes; a negative limit blocks every push, even at rest.
    if (body->velocity().length() > maxVelocity.Value()) return;
    const std::optional<ForceMode> mode = physicsForceMode(static_cast<int32_t>(selectForceMode));
    const auto direction = static_cast<int32_t>(selectForceDirection);
    // An unusable mode or direction ends the call without a response, unlike ForceType::Nothing
    // below. After this test the mode can be dereferenced in the switch.
    if (!mode || !isPushDirection(direction, kForceDirectionTypeCount)) return;

    const Vector3 axis = pushAxis(target->transform(), direction);
    // With forceSmooth 500 and a step of 0.02 the axis is scaled by 10; a step twice as long
    // doubles the push.
    const Vector3 push = axis * forceSmooth.Value() * engine().time().deltaTime;
    switch (selectForceType) {
    case ForceType::WorldForce: body->AddForce(push, *mode); break;
    // The world-axis vector is handed over as a local one: the physics turns it once more.
    case ForceType::RelativeForce: body->AddRelativeForce(push, *mode); break;
    // Always a continuous force, whatever mode is selected.
    case ForceType::ForceAtPoint: body->AddForceAtPosition(push, targetPosition.Value(), ForceMode::Force); break;
    // Applies no force but still reaches the response after the switch, so the component can serve
    // for its events alone.
    case ForceType::Nothing: break;
    }
    OnTriggerEvents();
}

void G_AddForceTarget::OnTriggerEnableAddingForce() { isEnableAddingForce = true; }
// Stops later pushes only: the body keeps its velocity, and a response already scheduled is not
// cancelled.
void G_AddForceTarget::OnTriggerDisableAddingForce() { isEnableAddingForce = false; }

void G_AddForceTarget::OnTriggerSetVelocityToZero() {
    // Does not depend on isEnableAddingForce. To bring a driven body to rest, disable pushing
    // first, as a push triggered after this call sets it moving again.
    if (RigidBody* body = rigidBody.get()) body->setVelocity(Vector3::zero());
}

// Pushes on every step share one pending response, so the list fires at intervals of at least
// delayTime and not once per push.
void G_AddForceTarget::OnTriggerEvents() { scheduleUnlessPending(*this, "TriggerEvents", delayTime); }
void G_AddForceTarget::TriggerEvents() { targetEvents.invoke(); }

void G_AddForceTarget::reflect(TypeBuilder<G_AddForceTarget>& type) {
    type.name("Tarvell.Physicses.G_AddForceTarget").menu("_Tarvell/Physics/G_AddForceTarget");
    type.field("target", &G_AddForceTarget::target).hint("HINT: Object whose rigidbody is pushed along its axes!");
    type.field("selectForceType", &G_AddForceTarget::selectForceType)
        .enumNames(kForceTypeNames)
        .hint("HINT: Select how the force is applied!");
    type.field("selectForceMode", &G_AddForceTarget::selectForceMode)
        .enumNames(kApplyForceModeNames)
        .hint("HINT: Select the force mode!");
    type.field("selectForceDirection", &G_AddForceTarget::selectForceDirection)
        .enumNames(kForceDirectionNames)
        .hint("HINT: Select the axis of the target to push along!");
    type.field("forceSmooth", &G_AddForceTarget::forceSmooth).hint("HINT: Amount of the force per second!");
    type.field("maxVelocity", &G_AddForceTarget::maxVelocity).hint("HINT: No force while the body is faster!");
    type.field("targetPosition", &G_AddForceTarget::targetPosition).hint("HINT: World point of ForceAtPoint!");
    type.field("delayTime", &G_AddForceTarget::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddForceTarget::targetEvents).hint("HINT: Events fired after a push!");
    type.field("rigidBody", &G_AddForceTarget::rigidBody)
        .hint("HINT: Rigidbody of the target, found on activation!")
        .runtimeOnly();
    type.field("isEnableAddingForce", &G_AddForceTarget::isEnableAddingForce).hint("HINT: Pushes only while true!");
    type.entry("OnTriggerAddingForce", &G_AddForceTarget::OnTriggerAddingForce);
    type.entry("OnTriggerEnableAddingForce", &G_AddForceTarget::OnTriggerEnableAddingForce);
    type.entry("OnTriggerDisableAddingForce", &G_AddForceTarget::OnTriggerDisableAddingForce);
    type.entry("OnTriggerSetVelocityToZero", &G_AddForceTarget::OnTriggerSetVelocityToZero);
    // Registered under the string that OnTriggerEvents schedules; rename both together.
    type.action("TriggerEvents", &G_AddForceTarget::TriggerEvents);
}

} // namespace seaside::kit
