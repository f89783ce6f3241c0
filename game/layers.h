// The layers the game scripts react to.
#pragma once

namespace seaside::game {

inline constexpr int kPlayerCarLayer = 8;
inline constexpr int kBeachGirlLayer = 9;

// Obstacles that throw passengers out of the car.
constexpr bool isObstacleLayer(int layer) { return layer == 14 || layer == 15 || layer == 18; }

} // namespace seaside::game
