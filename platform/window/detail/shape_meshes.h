// Geometry of the built-in shapes, at the sizes builtInMeshBounds gives, with outward normals and
// the engine's winding (clockwise seen from the front).
#pragma once

#include "platform/render/mesh.h"

namespace seaside {

// A unit box, a sphere of radius 0.5, a capsule and a cylinder of radius 0.5 and height 2 along
// y, a 10 by 10 plane on x and z facing up. `Custom` has no shape: an empty mesh.
Mesh builtInShapeMesh(MeshKind kind);

} // namespace seaside
