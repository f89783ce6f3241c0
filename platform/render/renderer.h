// Renderer: the base of everything drawn on a scene object. It shows a material asset, shared
// with every renderer that names it, or a private copy of it once this renderer is recoloured.
#pragma once

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>

namespace seaside {

// Material rules:
// - `material()` is the asset; changing it (`material()->color = ...`) changes every renderer
//   that shares it and has no copy of its own.
// - `setColor` and `ownMaterial()` work on this renderer's copy, made from the asset on first use,
//   so they never leak into the asset or other renderers.
// - `setMaterial` swaps the asset and drops the copy, so the new asset shows as it is.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The shared asset; null: the default material (white, standard).
    Material* material() const { return material_; }
    void setMaterial(Material* material);
    // This renderer's own copy of its material, made on first use from the asset.
    Material& ownMaterial();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What this renderer shows: its own copy, else the asset, else the default material.
    const Material& shownMaterial() const;
    // Takes the source's asset and, when the source has a copy of its own, a copy of that copy,
    // so this renderer looks like the source from now on (later changes to either stay apart).
    void copyMaterialFrom(const Renderer& source);

    // Main colour of the shown material; setting it recolours this renderer only.
    Color color() const { return shownMaterial().color; }
    void setColor(const Color& color) { ownMaterial().color = color; }

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool cast) { castShadows_ = cast; }
    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // Drawn this frame: enabled on an object active in the hierarchy.
    bool visible() const { return isActiveAndEnabled(); }
    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // The same box in the object's own space.
    virtual Bounds localBounds() const = 0;

    static void reflect(TypeBuilder<Renderer>& type);

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    // Local box of a built-in shape; for `Custom` the MeshFilter's mesh on this object (an empty
    // box without one).
    Bounds shapeBounds(MeshKind kind) const;

    // The settings every renderer type shows, registered by each concrete type.
    template <class T> static void reflectCommon(TypeBuilder<T>& type) {
        type.field("material", &Renderer::material_).hint("Material asset; none: the default white material");
        type.field("castShadows", &Renderer::castShadows_).hint("Casts shadows on other surfaces");
        type.field("receiveShadows", &Renderer::receiveShadows_).hint("Shows shadows cast on it");
    }

private:
    Material* material_ = nullptr;
    std::unique_ptr<Material> ownMaterial_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
};

} // namespace seaside
