/*
 * Registers the player component types, holding one family object in scope until the last of them
 * has been registered.
 */
#include "game/game_registration.h"

#include "game/player/PlayerCollective.h"
#include "game/player/PlayerController.h"
#include "game/player/SwipeDetector.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerPlayerTypes() {
    const Registry::Family family("game-player", "Game: player");
    Registry::typeOf<SwipeDetector>();
    Registry::typeOf<PlayerController>();
    Registry::typeOf<PlayerCollective>();
}

} // namespace seaside::game
