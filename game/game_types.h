// The game's registration list: every game script type.
#pragma once

namespace seaside {
void registerGameTypes();
}
