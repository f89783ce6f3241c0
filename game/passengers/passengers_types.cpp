/*
 * Adds the passenger components to the engine's type registry, with one family object alive across
 * both calls.
 */
#include "game/game_registration.h"

#include "game/passengers/BeachGirlController.h"
#include "game/passengers/RagdollController.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerPassengerTypes() {
    const Registry::Family family("game-passengers", "Game: passengers");
    Registry::typeOf<BeachGirlController>();
    Registry::typeOf<RagdollController>();
}

} // namespace seaside::game
