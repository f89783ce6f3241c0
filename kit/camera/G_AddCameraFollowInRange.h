// Moves the main camera towards a tagged target plus an offset with a critically damped spring,
// following each axis only while the target is inside a box.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_String.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"

namespace seaside::kit {

class G_AddCameraFollowInRange : public Component {
public:
    Reference_Float moveSmooth;
    Reference_String targetTag;
    Reference_Vector3 offset;
    Reference_Vector3 minRange;
    Reference_Vector3 maxRange;
    Ref<Camera> mainCamera;
    Ref<SceneObject> target;
    Vector3 velocity;
    float posX = 0;
    float posY = 0;
    float posZ = 0;

    void onActivate() override;
    void onLateFrame() override;

    static void reflect(TypeBuilder<G_AddCameraFollowInRange>& type);
};

} // namespace seaside::kit
