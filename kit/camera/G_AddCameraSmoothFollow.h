// Keeps its own object behind a target at a distance and height, turning with the target's
// heading with damping and looking at it, after every frame update.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddCameraSmoothFollow : public Component {
public:
    Reference_Boolean isEnableFollow;
    Ref<SceneObject> target;
    Reference_Float distance;
    Reference_Float height;
    Reference_Float heightDamping;
    Reference_Float rotationDamping;

    void onLateFrame() override;

    static void reflect(TypeBuilder<G_AddCameraSmoothFollow>& type);
};

} // namespace seaside::kit
