/*
 * Registers the rock by name alone, as it has no fields to describe.
 */
#include "game/obstacles/BlockRock.h"

#include "platform/core/engine.h"

namespace seaside::game {

void BlockRock::reflect(TypeBuilder<BlockRock>& type) {
    type.name("BlockRock");
}

} // namespace seaside::game
