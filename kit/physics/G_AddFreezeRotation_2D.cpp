#include "kit/physics/G_AddFreezeRotation_2D.h"

#include "platform/core/engine.h"
#include "platform/physics2d/rigid_body.h"

namespace seaside::kit {

// Position freezes set before are cleared: the rotation freeze is the whole set.
void G_AddFreezeRotation_2D::onCreate() {
    if (!target) return;
    if (RigidBody2D* body = target->getComponent<RigidBody2D>())
        body->constraints = RigidBodyConstraints2D::FreezeRotation;
}

// Scenes name it without a namespace: it stands outside Tarvell.Physicses.
void G_AddFreezeRotation_2D::reflect(TypeBuilder<G_AddFreezeRotation_2D>& type) {
    type.name("G_AddFreezeRotation_2D").menu("_Tarvell/Physics/G_AddFreezeRotation_2D");
    type.field("target", &G_AddFreezeRotation_2D::target).hint("HINT: Object whose rigidbody2D stops turning!");
}

} // namespace seaside::kit
