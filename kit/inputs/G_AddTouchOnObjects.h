// Answers a tap on a 3D object of chosen layers, unless a blocking object lies anywhere along the
// camera's ray: stores where it was touched and fires a delayed response list.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"

#include <cstdint>

namespace seaside::kit {

class G_AddTouchOnObjects : public Component {
public:
    enum class PositionType : int32_t { Nothing, hitPosition, ObjectPosition };
    static constexpr int32_t kPositionTypeCount = static_cast<int32_t>(PositionType::ObjectPosition) + 1;

    Reference_Boolean isEnableTouchInput;
    LayerMask selectTouchableLayers;
    LayerMask selectBlocksLayers;
    Reference_Float maxRayShootingDistance;
    PositionType selectPositionType = PositionType::Nothing;
    Reference_Vector3 touchWorldPosition;
    Reference_Vector3 positionOffset;
    Reference_Vector3 touchWorldRotation;
    Reference_Vector3 rotationOffset;
    Reference_Float delayTime;
    ResponseList touchEvents;
    ResponseList releasedEvents;
    Ref<Camera> mainCamera;
    bool isTouched = false;
    Vector3 startTouchPoint;

    G_AddTouchOnObjects();

    void onActivate() override;
    void onFrame() override;

    void OnTriggerTouchEvents();
    void OnTriggerReleasedEvents();

    static void reflect(TypeBuilder<G_AddTouchOnObjects>& type);

private:
    void touch();
};

} // namespace seaside::kit
