/*
 * Adds the obstacle components to the engine's type registry under one family.
 */
#include "game/game_registration.h"

#include "game/obstacles/BlockRock.h"
#include "game/obstacles/FinishGate.h"
#include "game/obstacles/FullLog.h"
#include "game/obstacles/LogBundle.h"
#include "game/obstacles/SmeshCar.h"
#include "game/obstacles/SpeedBreaker.h"
#include "platform/core/engine.h"

namespace seaside::game {

void registerObstacleTypes() {
    // Kept as a named local so that it lives until the function returns; a temporary would be gone
    // before the first typeOf call.
    const Registry::Family family("game-obstacles", "Game: obstacles");
    Registry::typeOf<SmeshCar>();
    Registry::typeOf<SpeedBreaker>();
    Registry::typeOf<LogBundle>();
    Registry::typeOf<FullLog>();
    Registry::typeOf<FinishGate>();
    Registry::typeOf<BlockRock>();
}

} // namespace seaside::game
