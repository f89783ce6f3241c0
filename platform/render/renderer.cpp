/*
 * Resolves which material a renderer shows and works out its bounds. The private copy wins over
 * the shared asset, which wins over the default; recolouring goes through the copy, and swapping
 * the asset discards it. World bounds are the derived type's local box put through the object's
 * transform.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_filter.h"

namespace seaside {

Renderer::~Renderer() = default;

// Clones the private copy too, since a unique_ptr cannot be shared and the two renderers must
// recolour independently.
Renderer::Renderer(const Renderer& other)
    : Component(other), material_(other.material_),
      ownMaterial_(other.ownMaterial_ ? std::make_unique<Material>(*other.ownMaterial_) : nullptr),
      castShadows_(other.castShadows_), receiveShadows_(other.receiveShadows_) {}

void Renderer::setMaterial(Material* material) {
    material_ = material;
    ownMaterial_.reset();
}

Material& Renderer::ownMaterial() {
    if (!ownMaterial_)
        ownMaterial_ = std::make_unique<Material>(material_ ? *material_ : Material::defaultMaterial());
    return *ownMaterial_;
}

const Material& Renderer::shownMaterial() const {
    if (ownMaterial_) return *ownMaterial_;
    return material_ ? *material_ : Material::defaultMaterial();
}

void Renderer::copyMaterialFrom(const Renderer& source) {
    // Copying from itself would replace the private copy and leave references obtained from
    // ownMaterial() dangling.
    if (&source == this) return;
    material_ = source.material_;
    ownMaterial_ = source.ownMaterial_ ? std::make_unique<Material>(*source.ownMaterial_) : nullptr;
}

Bounds Renderer::bounds() const {
    return localBounds().transformed(transform());
}

Bounds Renderer::shapeBounds(MeshKind kind) const {
    if (kind != MeshKind::Custom) return builtInMeshBounds(kind);
    const MeshFilter* filter = object().getComponent<MeshFilter>();
    return filter ? filter->mesh().bounds() : Bounds{};
}

void Renderer::reflect(TypeBuilder<Renderer>& type) {
    type.name("Seaside.Rendering.Renderer");
}

} // namespace seaside
