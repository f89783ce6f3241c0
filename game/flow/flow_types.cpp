/*
 * Registers the level manager and the interface controller under one family, which stays in scope
 * for both calls.
 */
#include "game/game_registration.h"

#include "game/flow/GameManager.h"
#include "game/flow/UiController.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerFlowTypes() {
    const Registry::Family family("game-flow", "Game: flow");
    Registry::typeOf<GameManager>();
    Registry::typeOf<UiController>();
}

} // namespace seaside::game
