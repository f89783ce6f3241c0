/*
 * Ties one play session to one window. The constructor wires overlays, hot reload and the
 * inspector's controls together and gives the window callbacks into this object's members; turn
 * then runs restart, frame and reload check in that order, and the destructor takes the callbacks
 * back.
 */
#include "app/workbench/workbench.h"

#include "app/workbench/overlays.h"
#include "app/workbench/workbench_panels.h"
#include "platform/window/window.h"

#include <iostream>

namespace seaside {

Workbench::Workbench(PlaySession& session, Window& window, const PlayOptions& options)
    : session_(session),
      window_(window),
      inspector_(session.engine(), session.contentRoot()),
      reload_(session.engine(), options.build, session.contentRoot()) {
    // Must come before the loop below, which can only switch on overlays already in the list.
    addSubsystemOverlays(inspector_, session.engine());
    for (const std::string& name : options.overlays)
        if (!inspector_.setOverlayShown(name, true)) {
            std::cerr << "seaside: no overlay \"" << name << "\"; the overlays:";
            for (const std::string& known : inspector_.overlayNames()) std::cerr << " \"" << known << '"';
            std::cerr << '\n';
        }
    reload_.resetVariables = options.reloadResets;
    reload_.scene = options.sceneFile;
    if (std::string error; !reload_.watch(error)) std::cerr << "seaside: no hot reload: " << error << '\n';
    inspector_.setControls([this] { drawPlayControls(controls_, reload_); });
    window.setTools(workbenchTools(window, inspector_, controls_, reload_));
    if (options.inspector) showInspector(window, inspector_, true);
}

// The tools refer to the inspector, controls and reload members, so they leave the window before
// those are destroyed; the window must outlive this object.
Workbench::~Workbench() { window_.setTools({}); }

void Workbench::turn(const std::function<void()>& frame) {
    Engine& engine = session_.engine();
    const bool restarted = controls_.restartIfAsked(engine);
    if (controls_.frameDue()) frame();
    const bool reloaded = reload_.poll() == HotReload::Outcome::Reloaded;
    if ((restarted || reloaded) && session_.recorder())
        std::cerr << "seaside: the scene started again in the middle of the recording; it will not replay\n";
}

} // namespace seaside
