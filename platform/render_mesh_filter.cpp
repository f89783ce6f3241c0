/*
 * Registers MeshFilter's type name for reflection, without adding any fields.
 */
#include "platform/render_mesh_filter.h"

#include "platform/engine.h"

namespace seaside {

void MeshFilter::reflect(TypeBuilder<MeshFilter>& type) {
    type.name("Seaside.Rendering.MeshFilter");
}

} // namespace seaside
