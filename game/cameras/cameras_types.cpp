/*
 * Registers the camera components; the family is declared first, so it is in place when the types
 * are requested.
 */
#include "game/game_registration.h"

#include "game/cameras/CameraFollow.h"
#include "game/cameras/CameraSmoothFollow.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerCameraTypes() {
    const Registry::Family family("game-cameras", "Game: cameras");
    Registry::typeOf<CameraSmoothFollow>();
    Registry::typeOf<CameraFollow>();
}

} // namespace seaside::game
