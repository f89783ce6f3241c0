// Registration of each folder's game scripts; registerGameTypes() calls them all.
#pragma once

namespace seaside::game {

void registerFlowTypes();
void registerPlayerTypes();
void registerPassengerTypes();
void registerCrowdTypes();
void registerObstacleTypes();
void registerCameraTypes();

} // namespace seaside::game
