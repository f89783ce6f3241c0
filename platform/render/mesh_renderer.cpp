#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"

namespace seaside {

Bounds MeshRenderer::localBounds() const {
    return shapeBounds(mesh);
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& type) {
    type.name("Seaside.Rendering.MeshRenderer");
    reflectCommon(type);
    type.field("mesh", &MeshRenderer::mesh)
        .enumNames(kMeshKindNames)
        .hint("Shape: Box, Sphere, Capsule, Cylinder, Plane, or Custom (the MeshFilter's mesh)");
}

} // namespace seaside
