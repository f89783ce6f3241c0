// The inspector's overlays of the subsystems above the window layer: the navigation mesh tinted
// by area, the agents' paths, and the view meshes of the kit's field-of-view components.
#pragma once

namespace seaside {

class Engine;
class Inspector;

// Adds them to the inspector's list after its own (colliders, camera frustums); off at first.
void addSubsystemOverlays(Inspector& inspector, Engine& engine);

} // namespace seaside
