/*
 * Resolves the target's 2D body on activation and on request replaces its velocity with a speed
 * along a fixed axis. The vector stays three-dimensional until the final write, because the Local
 * setting turns it by this object's transform, which may tip it out of the plane. The selections
 * are checked before that write, so Nothing in either of them keeps the current velocity. Zeroing
 * works even while the component is disabled.
 */
#include "kit/physics/G_AddVelocityTarget_2D.h"

#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/physics2d/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Listed in the order of the SimulationSpace values, since the position of a name is its member's
// number.
constexpr const char* kSimulationSpaceNames[] = {"Nothing", "Local", "World"};
static_assert(std::size(kSimulationSpaceNames) == G_AddVelocityTarget_2D::kSimulationSpaceCount);
static_assert(std::size(kForceDirectionNames2D) == G_AddVelocityTarget_2D::kForceDirectionTypeCount);
} // namespace

// Assigns null when the target or its body is missing, so later requests return early instead of
// moving a body found before.
void G_AddVelocityTarget_2D::onActivate() { rigidbody = target ? target->getComponent<RigidBody2D>() : nullptr; }

// Overwrites the velocity with the x and y of the (turned) vector: never accumulated.
void G_AddVelocityTarget_2D::OnTriggerAddingVelocity() {
    if (!isEnableAddingVelocity) return;
    RigidBody2D* body = rigidbody.get();
    if (!target || !body) return;
    const auto direction = static_cast<int32_t>(selectDirection);
    // The count is 5, which keeps out 5 and 6: fixedAxis would give them a pure z axis, and
    // dropping z would then stop the body.
    if (!isPushDirection(direction, kForceDirectionTypeCount)) return;

    Vector3 velocity = fixedAxis(direction) * velocitySmooth.Value();
    switch (selectSimulationSpace) {
    case SimulationSpace::World: break;
    // The turn can shorten the result in the plane: Right at speed 4, with this object turned 60
    // degrees about y, keeps an x of 4 * 0.5 = 2.
    case SimulationSpace::Local: velocity = transform().transformDirection(velocity); break;
    // Must return, not break: a break would lead to the write below and act like World.
    case SimulationSpace::Nothing: return;
    }
    // Replaces both components, so Right at speed 4 writes (4, 0) and also ends any fall or rise
    // the body had.
    body->velocity = Vector2{velocity.x, velocity.y};
}

void G_AddVelocityTarget_2D::OnTriggerEnableAddingVelocity() { isEnableAddingVelocity = true; }
void G_AddVelocityTarget_2D::OnTriggerDisableAddingVelocity() { isEnableAddingVelocity = false; }

void G_AddVelocityTarget_2D::OnTriggerSetVelocityToZero() {
    // Stops the body without asking the enable flag, but only while the target is still set.
    if (RigidBody2D* body = rigidbody.get(); body && target) body->velocity = Vector2{};
}

void G_AddVelocityTarget_2D::reflect(TypeBuilder<G_AddVelocityTarget_2D>& type) {
    type.name("Tarvell.Physicses.G_AddVelocityTarget_2D").menu("_Tarvell/Physics/G_AddVelocityTarget_2D");
    type.field("target", &G_AddVelocityTarget_2D::target).hint("HINT: Object whose rigidbody2D velocity is set!");
    type.field("selectSimulationSpace", &G_AddVelocityTarget_2D::selectSimulationSpace)
        .enumNames(kSimulationSpaceNames)
        .hint("HINT: Local turns the direction with this object, World keeps it!");
    type.field("selectDirection", &G_AddVelocityTarget_2D::selectDirection)
        .enumNames(kForceDirectionNames2D)
        .hint("HINT: Select the direction of the velocity!");
    type.field("velocitySmooth", &G_AddVelocityTarget_2D::velocitySmooth).hint("HINT: Speed of the velocity!");
    // Marked runtimeOnly because onActivate fills it.
    type.field("rigidbody", &G_AddVelocityTarget_2D::rigidbody)
        .hint("HINT: Rigidbody2D of the target, found on activation!")
        .runtimeOnly();
    type.field("isEnableAddingVelocity", &G_AddVelocityTarget_2D::isEnableAddingVelocity)
        .hint("HINT: Velocity is set only while true!");
    type.entry("OnTriggerAddingVelocity", &G_AddVelocityTarget_2D::OnTriggerAddingVelocity);
    type.entry("OnTriggerEnableAddingVelocity", &G_AddVelocityTarget_2D::OnTriggerEnableAddingVelocity);
    type.entry("OnTriggerDisableAddingVelocity", &G_AddVelocityTarget_2D::OnTriggerDisableAddingVelocity);
    type.entry("OnTriggerSetVelocityToZero", &G_AddVelocityTarget_2D::OnTriggerSetVelocityToZero);
}

} // namespace seaside::kit
