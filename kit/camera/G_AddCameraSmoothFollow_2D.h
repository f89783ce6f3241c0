// Pulls its own object towards a target in the x-y plane each physics step, at a speed that
// grows with the distance, plus an offset.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace seaside::kit {

class G_AddCameraSmoothFollow_2D : public Component {
public:
    Ref<SceneObject> target;
    Reference_Vector3 offset;
    Reference_Boolean condition;
    Vector3 targetPos;
    float interpVelocity = 0;

    void onFirstFrame() override;
    void onPhysicsStep() override;

    static void reflect(TypeBuilder<G_AddCameraSmoothFollow_2D>& type);
};

} // namespace seaside::kit
