/*
 * Resolves the target's 3D body on activation, then on request builds a velocity from a fixed axis
 * and a speed and writes it into that body. In Local space the vector is first turned by this
 * component's own transform, so the target supplies the body but not the frame. Selecting Nothing
 * for the space or the direction leaves the body as it is. The enable flag gates the setting of a
 * velocity but not the reset to zero.
 */
#include "kit/physics/G_AddVelocityTarget.h"

#include "kit/physics/force_push.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

#include <iterator>

namespace seaside::kit {
namespace {
// Entry i names the SimulationSpace member of value i; the check below compares sizes only, so the
// order has to be kept by hand.
constexpr const char* kSimulationSpaceNames[] = {"Nothing", "Local", "World"};
static_assert(std::size(kSimulationSpaceNames) == G_AddVelocityTarget::kSimulationSpaceCount);
static_assert(std::size(kForceDirectionNames) == G_AddVelocityTarget::kForceDirectionTypeCount);
} // namespace

// An empty target or one without a body clears the reference, so a body from an earlier activation
// is not driven any further.
void G_AddVelocityTarget::onActivate() { rigidbody = target ? target->getComponent<RigidBody>() : nullptr; }

// Overwrites the velocity: independent of mass and of the time step, never accumulated.
void G_AddVelocityTarget::OnTriggerAddingVelocity() {
    if (!isEnableAddingVelocity) return;
    RigidBody* body = rigidbody.get();
    if (!target || !body) return;
    const auto direction = static_cast<int32_t>(selectDirection);
    // The count is 7, so 1 to 6 pass, the same values for which fixedAxis returns an axis.
    if (!isPushDirection(direction, kForceDirectionTypeCount)) return;

    // Up with a speed of 5 gives (0, 5, 0); a negative speed reverses the direction.
    const Vector3 velocity = fixedAxis(direction) * velocitySmooth.Value();
    switch (selectSimulationSpace) {
    case SimulationSpace::World: body->setVelocity(velocity); break;
    case SimulationSpace::Local: body->setVelocity(transform().transformDirection(velocity)); break;
    case SimulationSpace::Nothing: break;
    }
}

void G_AddVelocityTarget::OnTriggerEnableAddingVelocity() { isEnableAddingVelocity = true; }
// Does not halt the body: the velocity written last stays until physics or another call changes
// it.
void G_AddVelocityTarget::OnTriggerDisableAddingVelocity() { isEnableAddingVelocity = false; }

void G_AddVelocityTarget::OnTriggerSetVelocityToZero() {
    // Skips the enable flag, so the body can still be stopped after disabling. The condition needs
    // both the body and the target.
    if (RigidBody* body = rigidbody.get(); body && target) body->setVelocity(Vector3::zero());
}

void G_AddVelocityTarget::reflect(TypeBuilder<G_AddVelocityTarget>& type) {
    type.name("Tarvell.Physicses.G_AddVelocityTarget").menu("_Tarvell/Physics/G_AddVelocityTarget");
    type.field("target", &G_AddVelocityTarget::target).hint("HINT: Object whose rigidbody velocity is set!");
    type.field("selectSimulationSpace", &G_AddVelocityTarget::selectSimulationSpace)
        .enumNames(kSimulationSpaceNames)
        .hint("HINT: Local turns the direction with this object, World keeps it!");
    type.field("selectDirection", &G_AddVelocityTarget::selectDirection)
        .enumNames(kForceDirectionNames)
        .hint("HINT: Select the direction of the velocity!");
    type.field("velocitySmooth", &G_AddVelocityTarget::velocitySmooth).hint("HINT: Speed of the velocity!");
    // Marked runtimeOnly because onActivate sets it anew each time.
    type.field("rigidbody", &G_AddVelocityTarget::rigidbody)
        .hint("HINT: Rigidbody of the target, found on activation!")
        .runtimeOnly();
    type.field("isEnableAddingVelocity", &G_AddVelocityTarget::isEnableAddingVelocity)
        .hint("HINT: Velocity is set only while true!");
    type.entry("OnTriggerAddingVelocity", &G_AddVelocityTarget::OnTriggerAddingVelocity);
    type.entry("OnTriggerEnableAddingVelocity", &G_AddVelocityTarget::OnTriggerEnableAddingVelocity);
    type.entry("OnTriggerDisableAddingVelocity", &G_AddVelocityTarget::OnTriggerDisableAddingVelocity);
    type.entry("OnTriggerSetVelocityToZero", &G_AddVelocityTarget::OnTriggerSetVelocityToZero);
}

} // namespace seaside::kit
