/*
 * Registers the kit's ten physics components with the platform's registry in a single call. A new
 * component of this family needs its include and its own line in the list.
 */
#include "kit/kit_registration.h"

#include "kit/physics/G_AddCollider.h"
#include "kit/physics/G_AddCollider_2D.h"
#include "kit/physics/G_AddForceCycle.h"
#include "kit/physics/G_AddForceTarget.h"
#include "kit/physics/G_AddForceTarget_2D.h"
#include "kit/physics/G_AddForceTargets.h"
#include "kit/physics/G_AddFreezeRotation_2D.h"
#include "kit/physics/G_AddRigidbody.h"
#include "kit/physics/G_AddVelocityTarget.h"
#include "kit/physics/G_AddVelocityTarget_2D.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerPhysicsTypes() {
    // Named so that it lives until the function ends and spans the registrations below; an unnamed
    // temporary would be destroyed before the first of them.
    const Registry::Family family("physics", "Kit: physics");
    Registry::typeOf<G_AddCollider>();
    Registry::typeOf<G_AddCollider_2D>();
    Registry::typeOf<G_AddForceTarget>();
    Registry::typeOf<G_AddForceTarget_2D>();
    Registry::typeOf<G_AddForceTargets>();
    Registry::typeOf<G_AddForceCycle>();
    Registry::typeOf<G_AddVelocityTarget>();
    Registry::typeOf<G_AddVelocityTarget_2D>();
    Registry::typeOf<G_AddRigidbody>();
    Registry::typeOf<G_AddFreezeRotation_2D>();
}

} // namespace seaside::kit
