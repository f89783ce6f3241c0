// A bar whose fill eases towards the ratio of two floats and invokes a response list while it is
// full, again after each delay; it can keep facing the main camera.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddProgressbarValue : public Component {
public:
    enum class LookingType : int32_t { Nothing, LookAtCamera };

    Ref<Image> progressImage;
    Reference_Float progressSmooth; // easing rate per second
    Reference_Float maxProgressValue;
    Reference_Float minProgressValue;
    Reference_Float curentProgressValue;
    LookingType selectLookAt = LookingType::Nothing;
    Reference_Float delayTime;
    ResponseList triggerEvents;
    float startTime = 0;
    bool isEnableTimer = false;
    Ref<Camera> mainCamera;

    void onActivate() override;
    void onFrame() override;

    void OnTriggerEnableProgressbar(bool isActive);

    static void reflect(TypeBuilder<UI_AddProgressbarValue>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
