/*
 * Enters the car wheel controller in the type registry, under the family of controllers.
 */
#include "kit/kit_registration.h"

#include "kit/controllers/G_AddCarWheelController.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerControllerTypes() {
    const Registry::Family family("controllers", "Kit: controllers");
    Registry::typeOf<G_AddCarWheelController>();
}

} // namespace seaside::kit
