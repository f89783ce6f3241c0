/*
 * Calls the registration function of each game folder, and for a complete program those of the
 * platform and the kit before them.
 */
#include "game/game_types.h"

#include "game/game_registration.h"
#include "kit/kit_types.h"
#include "platform/reflect/platform_types.h"

namespace seaside {

void registerGameTypes() {
    using namespace game;
    registerFlowTypes();
    registerPlayerTypes();
    registerPassengerTypes();
    registerCrowdTypes();
    registerObstacleTypes();
    registerCameraTypes();
}

void registerEveryLayer() {
    registerPlatformTypes();
    registerKitTypes();
    registerGameTypes();
}

} // namespace seaside
