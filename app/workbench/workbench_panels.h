// The windowed player's workbench: its keys (F2 for the inspector, P, N, R), the play controls at
// the top of the inspector, and the content faults shown over the game until they are mended.
#pragma once

#include "platform/window/window.h"

namespace seaside {

class HotReload;
class Inspector;
class PlayControls;

// Pause, step, speed, restart, and whether reloads reset the variables.
void drawPlayControls(PlayControls& controls, HotReload& reload);

// The window's tools: the keys, clicks in the game view for the inspector while it is open, and
// every frame the inspector, the faults of the last content check and a "paused" mark.
// The inspector takes the window's side panel while it is shown.
WindowTools workbenchTools(Window& window, Inspector& inspector, PlayControls& controls, HotReload& reload);
// Shows or hides the inspector with its side panel.
void showInspector(Window& window, Inspector& inspector, bool shown);

} // namespace seaside
