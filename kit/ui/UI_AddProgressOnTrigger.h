// A bar that fills at a steady speed towards the ratio of two integers, never going back, and
// invokes a response list once it is full; it can keep facing the main camera.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddProgressOnTrigger : public Component {
public:
    enum class LookingType : int32_t { Nothing, LookAtCamera };

    Ref<Image> progressImage;
    float updateSmooth = 1.0f; // fill per second
    Reference_Integer maxProgressValue;
    Reference_Integer minProgressValue;
    Reference_Integer curentProgressValue;
    LookingType selectLookAt = LookingType::Nothing;
    Reference_Float delayTime;
    ResponseList triggerEvents;
    bool isEnableTimer = false;
    Ref<Camera> mainCamera;
    float currentProgress = 0;

    void onActivate() override;
    void onDeactivate() override;
    void onFrame() override;

    void OnTriggerEnableProgressbar(bool isActive);
    void OnTriggerSetCurrentProgressValue(int32_t value);
    void OnTriggerSetCurrentProgressValueIncrement(int32_t value);
    void OnTriggerSetMinProgressValue(int32_t value);
    void OnTriggerSetMaxProgressValue(int32_t value);

    static void reflect(TypeBuilder<UI_AddProgressOnTrigger>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
