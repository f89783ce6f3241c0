// The navigation part of the window's debug overlay: the mesh's polygons by area and every
// agent's path, drawn over the scene from the main camera, each with its own switch.
#pragma once

namespace seaside {

class Engine;

struct NavigationOverlay {
    bool showMesh = true;
    bool showPaths = true;

    // Inside the overlay's ImGui frame; draws nothing while the engine has no navigation mesh.
    void draw(Engine& engine);
};

} // namespace seaside
