/*
 * Finds the target's 2D body on activation and keeps it for later calls. A push request then
 * passes a chain of checks (enable flag, body and target, speed, force mode, direction) before the
 * push is built from the target's axis, the strength and the step. Editor selections are turned
 * into platform values on the way, and a mode or direction of Nothing ends the request there. A
 * request that passes the checks also schedules the response list after a delay.
 */
#include "kit/physics/G_AddForceTarget_2D.h"

#include "kit/getset/trigger_moments.h"
#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics2d/rigid_body.h"

#include <iterator>
#include <string>

namespace seaside::kit {
namespace {
// Entry i names the ForceType member of value i, so the order must follow the enumeration; the
// size check below catches a missing name but not two swapped ones.
constexpr const char* kForceTypeNames[] = {"Nothing", "WorldForce", "RelativeForce", "ForceAtPoint"};
static_assert(std::size(kForceTypeNames) == G_AddForceTarget_2D::kForceTypeCount);
// The counts come from the last named members: Impulse gives 2 + 1 = 3 modes and Right gives 4 + 1
// = 5 directions. When a member is appended after one of these, its count constant must move to
// the new last member for the check to notice.
static_assert(std::size(kApplyForceModeNames2D) == G_AddForceTarget_2D::kApplyForceModeCount);
static_assert(std::size(kForceDirectionNames2D) == G_AddForceTarget_2D::kForceDirectionTypeCount);

// Nothing and values outside the enumeration give nullopt, which ends the push. The shared
// physicsForceMode cannot serve here because it yields the 3D ForceMode.
std::optional<ForceMode2D> physicsForceMode2D(G_AddForceTarget_2D::ApplyForceMode mode) {
    switch (mode) {
    case G_AddForceTarget_2D::ApplyForceMode::Force: return ForceMode2D::Force;
    case G_AddForceTarget_2D::ApplyForceMode::Impulse: return ForceMode2D::Impulse;
    default: return std::nullopt;
    }
}

// Drops z without rescaling, so an axis tilted out of the plane gets shorter: (0, 0.6, 0.8)
// becomes (0, 0.6) and pushes with 60 percent of the strength.
Vector2 planeOf(const Vector3& v) { return {v.x, v.y}; }
} // namespace

// A target without a body keeps the body an earlier activation found.
void G_AddForceTarget_2D::onActivate() {
    if (!target) {
        Log::error("Target not found on: " + object().name());
    } else if (RigidBody2D* body = target->getComponent<RigidBody2D>()) {
        rigidBody = body;
    } else {
        Log::error("Rigidbody missing on: " + target->name());
    }
}

// The push is scaled by the current step (frame or physics step); the response follows every
// accepted call, pushed or not.
void G_AddForceTarget_2D::OnTriggerAddingForce() {
    if (!isEnableAddingForce) return;
    RigidBody2D* body = rigidBody.get();
    if (!body || !target) return;
    // Measures speed in whatever direction, so a body over the limit is not pushed against its
    // motion either. With a limit of 5, a speed of 5 still passes and 5.1 does not; the push
    // itself is not clamped and may carry the body past the limit.
    if (body->velocity.length() > maxVelocity.Value()) return;
    const std::optional<ForceMode2D> mode = physicsForceMode2D(selectForceMode);
    const auto direction = static_cast<int32_t>(selectForceDirection);
    // The count is 5, so only 1 to 4 pass; pushAxis would also accept 5 and 6, the forward axes
    // that the 2D enumeration does not have.
    if (!mode || !isPushDirection(direction, kForceDirectionTypeCount)) return;

    const Vector2 axis = planeOf(pushAxis(target->transform(), direction));
    // An axis of (0, 1), a strength of 100 and a step of 0.02 give a push of (0, 2).
    const Vector2 push = axis * forceSmooth.Value() * engine().time().deltaTime;
    switch (selectForceType) {
    case ForceType::WorldForce: body->AddForce(push, *mode); break;
    case ForceType::RelativeForce: body->AddRelativeForce(push, *mode); break;
    case ForceType::ForceAtPoint:
        // The selected mode only has to be valid to get here; this branch applies Force even when
        // Impulse was chosen.
        body->AddForceAtPosition(push, planeOf(targetPosition.Value()), ForceMode2D::Force);
        break;
    case ForceType::Nothing: break;
    }
    OnTriggerEvents();
}

void G_AddForceTarget_2D::OnTriggerEnableAddingForce() { isEnableAddingForce = true; }
// Stops later requests only; a response that is already scheduled is not touched here.
void G_AddForceTarget_2D::OnTriggerDisableAddingForce() { isEnableAddingForce = false; }

void G_AddForceTarget_2D::OnTriggerSetVelocityToZero() {
    // Ignores the enable flag and the target, so the kept body can be stopped while pushing is
    // disabled.
    if (RigidBody2D* body = rigidBody.get()) body->velocity = Vector2{};
}

// Draws 1, 2 or 3: Up, Left or Down. Right is never chosen.
void G_AddForceTarget_2D::OnTriggerChangeForceDirection() {
    // The draw is not a member value: 2 stands for Left (member 3) and 3 for Down (member 2), so
    // casting it to the enumeration would swap the two. The result replaces the direction set in
    // the editor and counts from the next push.
    const int32_t drawn = engine().random().range(1, 4);
    Log::info(object().name() + ": " + std::to_string(drawn));
    switch (drawn) {
    case 1: selectForceDirection = ForceDirectionType::Up; break;
    case 2: selectForceDirection = ForceDirectionType::Left; break;
    default: selectForceDirection = ForceDirectionType::Down; break;
    }
}

// The string is the name under which reflect registers the action, so both must be renamed
// together.
void G_AddForceTarget_2D::OnTriggerEvents() { scheduleUnlessPending(*this, "TriggerEvents", delayTime); }
void G_AddForceTarget_2D::TriggerEvents() { targetEvents.invoke(); }

void G_AddForceTarget_2D::reflect(TypeBuilder<G_AddForceTarget_2D>& type) {
    type.name("Tarvell.Physicses.G_AddForceTarget_2D").menu("_Tarvell/Physics/G_AddForceTarget_2D");
    type.field("target", &G_AddForceTarget_2D::target).hint("HINT: Object whose rigidbody2D is pushed along its axes!");
    type.field("selectForceType", &G_AddForceTarget_2D::selectForceType)
        .enumNames(kForceTypeNames)
        .hint("HINT: Select how the force is applied!");
    type.field("selectForceMode", &G_AddForceTarget_2D::selectForceMode)
        .enumNames(kApplyForceModeNames2D)
        .hint("HINT: Select the force mode!");
    type.field("selectForceDirection", &G_AddForceTarget_2D::selectForceDirection)
        .enumNames(kForceDirectionNames2D)
        .hint("HINT: Select the axis of the target to push along!");
    type.field("forceSmooth", &G_AddForceTarget_2D::forceSmooth).hint("HINT: Amount of the force per second!");
    type.field("maxVelocity", &G_AddForceTarget_2D::maxVelocity).hint("HINT: No force while the body is faster!");
    type.field("targetPosition", &G_AddForceTarget_2D::targetPosition)
        .hint("HINT: World point of ForceAtPoint, x and y!");
    type.field("delayTime", &G_AddForceTarget_2D::delayTime).range(0, 1000).hint("HINT: Delay before the events fire!");
    type.field("targetEvents", &G_AddForceTarget_2D::targetEvents).hint("HINT: Events fired after a push!");
    // Marked runtimeOnly because onActivate fills it.
    type.field("rigidBody", &G_AddForceTarget_2D::rigidBody)
        .hint("HINT: Rigidbody2D of the target, found on activation!")
        .runtimeOnly();
    type.field("isEnableAddingForce", &G_AddForceTarget_2D::isEnableAddingForce).hint("HINT: Pushes only while true!");
    type.entry("OnTriggerAddingForce", &G_AddForceTarget_2D::OnTriggerAddingForce);
    type.entry("OnTriggerEnableAddingForce", &G_AddForceTarget_2D::OnTriggerEnableAddingForce);
    type.entry("OnTriggerDisableAddingForce", &G_AddForceTarget_2D::OnTriggerDisableAddingForce);
    type.entry("OnTriggerSetVelocityToZero", &G_AddForceTarget_2D::OnTriggerSetVelocityToZero);
    type.entry("OnTriggerChangeForceDirection", &G_AddForceTarget_2D::OnTriggerChangeForceDirection);
    type.action("TriggerEvents", &G_AddForceTarget_2D::TriggerEvents);
}

} // namespace seaside::kit
