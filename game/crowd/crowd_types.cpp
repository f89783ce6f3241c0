/*
 * Registers the three crowd components under one family.
 */
#include "game/game_registration.h"

#include "game/crowd/FollowContainer.h"
#include "game/crowd/GirlsContainer.h"
#include "game/crowd/GirlsTrigger.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerCrowdTypes() {
    // A named local, so it lives until the last registration below; a temporary would end with its
    // own statement.
    const Registry::Family family("game-crowd", "Game: crowd");
    Registry::typeOf<GirlsContainer>();
    Registry::typeOf<FollowContainer>();
    Registry::typeOf<GirlsTrigger>();
}

} // namespace seaside::game
