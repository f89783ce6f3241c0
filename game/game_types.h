// The game's registration list: every game script type.
#pragma once

namespace seaside {
// Registers the game's own types; calling it again changes nothing.
void registerGameTypes();
// Every layer's list, the engine's first: what a program that runs the game registers.
void registerEveryLayer();
} // namespace seaside
