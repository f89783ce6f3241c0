/*
 * Registers only the type name; the mesh is not a reflected field.
 */
#include "platform/render/mesh_filter.h"

#include "platform/core/engine.h"

namespace seaside {

void MeshFilter::reflect(TypeBuilder<MeshFilter>& type) {
    type.name("Seaside.Rendering.MeshFilter");
}

} // namespace seaside
