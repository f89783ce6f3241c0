/*
 * Runs the family registration functions one after another; their order here is the menu order.
 */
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
#ifndef SEASIDE_NO_NAVIGATION
    // With SEASIDE_NO_NAVIGATION defined this call is gone, and the navigation components stay
    // unregistered.
    registerNavigationTypes();
#endif
    registerControllerTypes();
    registerAiTypes();
    registerAdvancedTypes();
    registerAudioTypes();
    registerUiTypes();
    registerInputTypes();
    registerCameraTypes();
    registerAnimationTypes();
}

} // namespace seaside
