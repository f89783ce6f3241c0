#include "game/game_registration.h"

#include "platform/engine.h"

namespace seaside::game {

void registerObstacleTypes() {
}

} // namespace seaside::game
