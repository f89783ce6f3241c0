// MeshRenderer: draws a built-in shape, or the MeshFilter's mesh on the same object, with the
// renderer's material.
#pragma once

#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace seaside {

class MeshRenderer final : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;
    // Drawn instead of the shape once loaded (docs/models.md); its box is the model\'s.
    Model* model = nullptr;

    // The built-in shape's box; for `Custom` the MeshFilter's mesh (an empty box without one).
    Bounds localBounds() const override;

    static void reflect(TypeBuilder<MeshRenderer>& type);
};

} // namespace seaside
