// Moves its own object straight towards a target plus an offset at a fixed speed, after every
// frame update; the target is the "Player"-tagged object or one handed over by a response list.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace seaside::kit {

class G_AddCameraAccurateFollow : public Component {
public:
    Reference_Boolean isEnableFollow;
    float distanceDamping = 0;
    float rotationDamping = 0;
    Vector3 offset;
    float maxZoom = 40;
    float zoomSmooth = 5;
    bool isEnableCamZoom = false;
    Ref<SceneObject> target;

    void onActivate() override;
    void onFirstFrame() override;
    void onLateFrame() override;

    void OnTriggerChangeTarget(SceneObject* newTarget);

    static void reflect(TypeBuilder<G_AddCameraAccurateFollow>& type);
};

} // namespace seaside::kit
