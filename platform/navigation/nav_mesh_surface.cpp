/*
 * Tells the navigation service when a surface comes or goes, and describes its build settings.
 * Neither call builds anything: at most they mark the mesh out of date, and the next ensureMesh
 * does the work. Activation passes the surface, so a mesh already built from it can be kept;
 * deactivation passes nothing and marks the mesh whichever surface it came from.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation.h"

namespace seaside {

void NavMeshSurface::onActivate() { engine().navigation().surfaceActivated(*this); }
void NavMeshSurface::onDeactivate() { engine().navigation().surfaceChanged(); }

void NavMeshSurface::reflect(TypeBuilder<NavMeshSurface>& type) {
    type.name("Seaside.Navigation.NavMeshSurface");
    type.field("layers", &NavMeshSurface::layers).hint("Layers whose static geometry the mesh is built from");
    type.field("useColliders", &NavMeshSurface::useColliders).hint("Static colliders (no body) give geometry");
    type.field("useMeshes", &NavMeshSurface::useMeshes).hint("Mesh renderers without a body give geometry");
    type.field("agentRadius", &NavMeshSurface::agentRadius).hint("How far agents keep from walls, metres");
    type.field("agentHeight", &NavMeshSurface::agentHeight).hint("Headroom agents need, metres");
    type.field("maxSlope", &NavMeshSurface::maxSlope).range(0, 90).hint("Steepest walkable slope, degrees");
    type.field("stepHeight", &NavMeshSurface::stepHeight).hint("Highest ledge agents step up, metres");
    type.field("cellSize", &NavMeshSurface::cellSize).hint("Width of a voxel, metres (about a third of the radius)");
    type.field("cellHeight", &NavMeshSurface::cellHeight).hint("Height of a voxel, metres");
    // With the default cell size of 0.1667 m, 64 voxels make a tile about 10.7 m wide.
    type.field("tileSize", &NavMeshSurface::tileSize).range(16, 1024).hint("Voxels along a tile's side");
    type.field("defaultArea", &NavMeshSurface::defaultArea)
        .range(0, 31)
        .hint("Area of geometry no modifier marks (0 walkable, 1 not walkable)");
}

} // namespace seaside
