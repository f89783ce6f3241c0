// The windowed runner: plays a build in a window at the target frame rate, paced to the wall
// clock, with the F1 overlay; a person plays with the mouse unless the autopilot or a replay does.
#pragma once

#include "app/session.h"

namespace seaside {

// The drawable size asked for unless --screen or a replay says.
inline constexpr ScreenSize kWindowScreen{540, 960};

// Until --frames or --seconds (with a replay, its last event) or until the window closes. Without
// a display it says so in one line and plays headless instead. The exit status as playHeadless's.
int playWindowed(const PlayOptions& options);

} // namespace seaside
