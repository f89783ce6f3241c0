// The kit's registration: one list per family folder, beside its components; registerKitTypes()
// calls them in menu order.
#pragma once

namespace seaside::kit {

void registerVariableTypes();
void registerEventTypes();
void registerGetSetTypes();
void registerLevelTypes();
void registerConditionTypes();
void registerSavedValueTypes();
void registerPhysicsTypes();
void registerNavigationTypes();
void registerControllerTypes();
void registerAiTypes();
void registerAdvancedTypes();
void registerAudioTypes();
void registerUiTypes();
void registerInputTypes();
void registerCameraTypes();
void registerAnimationTypes();

} // namespace seaside::kit
