// Answers a tap on a 2D collider whose object is on a chosen layer: stores the touched point
// (z = 0) and fires a delayed response list.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddTouchOnObjects_2D : public Component {
public:
    Reference_Boolean isEnableTouchInput;
    LayerMask selectTouchableLayers;
    Reference_Vector3 touchWorldPosition;
    Reference_Float delayTime;
    ResponseList triggerEvents;
    std::vector<int32_t> selectedLayers;
    Ref<Camera> mainCamera;

    G_AddTouchOnObjects_2D();

    void onCreate() override;
    void onFrame() override;

    void OnTriggerTargetEvents();

    static void reflect(TypeBuilder<G_AddTouchOnObjects_2D>& type);
};

} // namespace seaside::kit
