#include "game/game_types.h"

#include "game/cameras/CameraFollow.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "game/game_registration.h"
#include "kit/kit_types.h"
#include "platform/engine.h"

namespace seaside {

void registerGameTypes() {
    using namespace game;
    registerKitTypes();

    registerFlowTypes();
    registerPlayerTypes();
    registerPassengerTypes();
    registerCrowdTypes();
    registerObstacleTypes();

    // Cameras
    Registry::typeOf<CameraSmoothFollow>();
    Registry::typeOf<CameraFollow>();
}

} // namespace seaside
