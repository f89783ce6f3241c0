#include "kit/kit_registration.h"

#include "platform/engine.h"

namespace seaside::kit {

void registerCameraTypes() {
}

} // namespace seaside::kit
