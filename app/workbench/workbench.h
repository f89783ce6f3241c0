// The windowed player as a workbench: the play controls, the inspector and hot reload of content
// around one play session in one window, and the turn of the loop they share.
#pragma once

#include "app/session.h"
#include "app/workbench/hot_reload.h"
#include "app/workbench/play_controls.h"
#include "platform/window/inspector.h"

#include <functional>

namespace seaside {

class Window;

class Workbench {
public:
    // Takes the window's tools (and its side panel with --inspector); the session has started.
    Workbench(PlaySession& session, Window& window, const PlayOptions& options);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // One turn of the loop before drawing: the restart asked for, the frame unless paused
    // (`frame` runs it), then changed content.
    void turn(const std::function<void()>& frame);

    PlayControls& controls() { return controls_; }
    Inspector& inspector() { return inspector_; }
    HotReload& reload() { return reload_; }

private:
    PlaySession& session_;
    Window& window_;
    PlayControls controls_;
    Inspector inspector_;
    HotReload reload_;
};

} // namespace seaside
