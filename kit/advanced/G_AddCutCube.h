// Splits an axis-aligned box at a position along the world x axis into two new physical pieces;
// the box itself is left to the response lists around the cut.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"

namespace seaside {
class Material;
}

namespace seaside::kit {

class G_AddCutCube : public Component {
public:
    Ref<SceneObject> target;
    Material* targetMaterial = nullptr;
    Reference_Vector3 hitPosition;
    Reference_Vector3 hitRotation;
    Reference_Vector3 hitScale;

    void OnTriggerCutCube();
    // True when the cut was made; false, with nothing created, when the position's x lies outside
    // the box.
    bool Cut(Transform& victim, const Vector3& position);

    static void reflect(TypeBuilder<G_AddCutCube>& type);

private:
    void makePiece(const Transform& victim, const Vector3& cut, const Vector3& end);
};

} // namespace seaside::kit
