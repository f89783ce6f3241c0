#include "kit/kit_registration.h"

#include "kit/controllers/G_AddCarWheelController.h"
#include "platform/core/engine.h"

namespace seaside::kit {

void registerControllerTypes() {
    Registry::typeOf<G_AddCarWheelController>();
}

} // namespace seaside::kit
