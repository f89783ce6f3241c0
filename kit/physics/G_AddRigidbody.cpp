/*
 * Looks up the target's 3D body on creation and hands single settings to it on request. The
 * setters all reach it through body(), so without a target or a body a call changes nothing and
 * logs nothing. Mass and the two drags are read from their references, while the two flags arrive
 * as arguments. Creation itself applies no setting.
 */
#include "kit/physics/G_AddRigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"

namespace seaside::kit {

void G_AddRigidbody::onCreate() {
    // This is the class's only lookup: swapping the target later does not change the body the
    // setters reach, though emptying it stops them.
    if (target) targetRigidbody = target->getComponent<RigidBody>();
}

// Every setter needs the target and the body found on creation.
RigidBody* G_AddRigidbody::body() const { return target ? targetRigidbody.get() : nullptr; }

void G_AddRigidbody::OnTriggerSetTargetMass() {
    // The reference is read at the call, so a later change of a shared mass reaches the body only
    // with the next call. Both drag setters work the same way.
    if (RigidBody* rigidBody = body()) rigidBody->setMass(massValue.Value());
}

void G_AddRigidbody::OnTriggerSetTargetDrag() {
    if (RigidBody* rigidBody = body()) rigidBody->setDrag(dragValue.Value());
}

void G_AddRigidbody::OnTriggerSetTargetAngularDrag() {
    if (RigidBody* rigidBody = body()) rigidBody->setAngularDrag(angularDragValue.Value());
}

void G_AddRigidbody::OnTriggerSetTargetGravity(bool value) {
    if (RigidBody* rigidBody = body()) rigidBody->setUseGravity(value);
}

void G_AddRigidbody::OnTriggerSetTargetIsKinematic(bool value) {
    RigidBody* rigidBody = body();
    if (!rigidBody) return;
    rigidBody->setIsKinematic(value);
    // Written only after the body took the flag, so a missing line means there was no body to set.
    Log::info(std::string("OnTriggerSetTargetIsKinematic: ") + (value ? "True" : "False"));
}

void G_AddRigidbody::reflect(TypeBuilder<G_AddRigidbody>& type) {
    type.name("Tarvell.Physicses.G_AddRigidbody").menu("_Tarvell/Physics/G_AddRigidbody");
    type.field("target", &G_AddRigidbody::target).hint("HINT: Object whose rigidbody settings change!");
    type.field("massValue", &G_AddRigidbody::massValue).hint("HINT: Mass given to the rigidbody!");
    type.field("dragValue", &G_AddRigidbody::dragValue).hint("HINT: Drag given to the rigidbody!");
    type.field("angularDragValue", &G_AddRigidbody::angularDragValue)
        .hint("HINT: Angular drag given to the rigidbody!");
    // Marked runtimeOnly because onCreate fills it.
    type.field("targetRigidbody", &G_AddRigidbody::targetRigidbody)
        .hint("HINT: Rigidbody of the target, found on creation!")
        .runtimeOnly();
    type.entry("OnTriggerSetTargetMass", &G_AddRigidbody::OnTriggerSetTargetMass);
    type.entry("OnTriggerSetTargetDrag", &G_AddRigidbody::OnTriggerSetTargetDrag);
    type.entry("OnTriggerSetTargetAngularDrag", &G_AddRigidbody::OnTriggerSetTargetAngularDrag);
    type.entry("OnTriggerSetTargetGravity", &G_AddRigidbody::OnTriggerSetTargetGravity);
    type.entry("OnTriggerSetTargetIsKinematic", &G_AddRigidbody::OnTriggerSetTargetIsKinematic);
}

} // namespace seaside::kit
