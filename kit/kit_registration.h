// Registration of the kit folders that register their own types; registerKitTypes() calls them.
#pragma once

namespace seaside::kit {

void registerActivationTypes();
void registerAnimationTypes();
void registerUiTypes();
void registerTransformTypes();
void registerAudioTypes();
void registerProgressBarTypes();
void registerCameraTypes();
void registerInterfaceAnimationTypes();

} // namespace seaside::kit
