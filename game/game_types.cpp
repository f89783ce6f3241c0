#include "game/game_types.h"

#include "kit/kit_types.h"

namespace seaside {

void registerGameTypes() {
    registerKitTypes();
}

} // namespace seaside
