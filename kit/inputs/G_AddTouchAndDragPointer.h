// Follows a finger pressed on a start object and dragged over a surface: stores the drag position,
// fires delayed drag lists, and reports a completed drag when the finger reaches an end object
// without having passed over a cancelling one.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/physics/world.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"

#include <cstdint>
#include <optional>

namespace seaside::kit {

class G_AddTouchAndDragPointer : public Component {
public:
    enum class PositionType : int32_t { Nothing, hitPosition, ObjectPosition };
    static constexpr int32_t kPositionTypeCount = static_cast<int32_t>(PositionType::ObjectPosition) + 1;

    Reference_Boolean isEnableTouchInput;
    LayerMask selectStartleLayers;
    LayerMask selectDragleLayers;
    LayerMask selectEndleLayers;
    LayerMask selectCancleLayers;
    Reference_Float maxRayShootingDistance;
    PositionType selectPositionType = PositionType::Nothing;
    Reference_Vector3 positionOffset;
    Reference_Vector3 touchWorldPosition;
    Reference_Boolean isDragComplete;
    Reference_Boolean isDragLimitExit;
    Reference_Float dragDelayTime;
    ResponseList touchStartEvents;
    ResponseList dragEvents;
    ResponseList touchReleasedEvents;
    ResponseList mouseReleasedEvents;
    bool isStartedFromAnchor = false;
    bool isTaped = false;
    bool isCancelLayerInput = false;
    Ref<Camera> mainCamera;
    Vector3 startTouchPoint;

    G_AddTouchAndDragPointer();

    void onCreate() override;
    void onFrame() override;

    void TriggerDragEvents();
    void OnTriggerReset();

    static void reflect(TypeBuilder<G_AddTouchAndDragPointer>& type);

private:
    std::optional<RaycastHit> cast(LayerMask layers) const;
    void drag();
};

} // namespace seaside::kit
