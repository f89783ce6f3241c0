/*
 * Picks the box of whatever is drawn and registers the two fields that decide it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"

namespace seaside {

Bounds MeshRenderer::localBounds() const {
    // A model that is set but not yet loaded falls through, so the shape's box holds until then.
    if (model && model->loaded()) return model->bounds();
    return shapeBounds(mesh);
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& type) {
    type.name("Seaside.Rendering.MeshRenderer");
    reflectCommon(type);
    type.field("mesh", &MeshRenderer::mesh)
        .enumNames(kMeshKindNames)
        .hint("Shape: Box, Sphere, Capsule, Cylinder, Plane, or Custom (the MeshFilter's mesh)");
    type.field("model", &MeshRenderer::model).hint("glTF model drawn instead of the shape");
}

} // namespace seaside
