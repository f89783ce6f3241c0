// SkinnedMeshRenderer: draws a body that its animator bends (a girl's body). Headless the pose
// is not modelled: it is measured as its shape in the bind pose.
#pragma once

#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace seaside {

class SkinnedMeshRenderer final : public Renderer {
public:
    MeshKind mesh = MeshKind::Capsule;
    // Drawn instead of the shape once loaded (docs/models.md); its box is the model\'s.
    Model* model = nullptr;

    // The shape's box in the bind pose; for `Custom` the MeshFilter's mesh (empty without one).
    Bounds localBounds() const override;

    static void reflect(TypeBuilder<SkinnedMeshRenderer>& type);
};

} // namespace seaside
