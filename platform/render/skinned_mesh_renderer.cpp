/*
 * Measures a skinned body for the renderer base: a loaded model's bounds win, and until then the
 * chosen shape's box is used, so the bounds can change when the model finishes loading.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/core/engine.h"

namespace seaside {

Bounds SkinnedMeshRenderer::localBounds() const {
    if (model && model->loaded()) return model->bounds();
    return shapeBounds(mesh);
}

void SkinnedMeshRenderer::reflect(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.name("Seaside.Rendering.SkinnedMeshRenderer");
    reflectCommon(type);
    type.field("mesh", &SkinnedMeshRenderer::mesh)
        .enumNames(kMeshKindNames)
        .hint("Body shape in the bind pose; Custom: the MeshFilter's mesh");
    type.field("model", &SkinnedMeshRenderer::model).hint("glTF model drawn instead of the shape");
}

} // namespace seaside
