// MeshFilter: holds the mesh a renderer with the `Custom` shape draws on the same object, built
// in code (vertices, triangles, normals). Each holder owns its mesh; a clone copies it.
#pragma once

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace seaside {

class MeshFilter final : public Component {
public:
    Mesh& mesh() { return mesh_; }
    const Mesh& mesh() const { return mesh_; }
    void setMesh(Mesh mesh) { mesh_ = std::move(mesh); }

    static void reflect(TypeBuilder<MeshFilter>& type);

private:
    Mesh mesh_;
};

} // namespace seaside
