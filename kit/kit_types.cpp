#include "kit/kit_types.h"

#include "kit/kit_registration.h"

namespace seaside {

void registerKitTypes() {
    using namespace kit;
    registerVariableTypes();
    registerEventTypes();
    registerGetSetTypes();
    registerLevelTypes();
    registerConditionTypes();
    registerSavedValueTypes();
    registerPhysicsTypes();
    registerControllerTypes();
    registerAiTypes();
    registerAdvancedTypes();
    registerAudioTypes();
    registerUiTypes();
    registerCameraTypes();
    registerAnimationTypes();
}

} // namespace seaside
