// A bar that fills from empty over a set time once started and invokes a response list when it is
// full; it can keep facing the main camera.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/response_list.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddProgressbarTimer : public Component {
public:
    enum class LookingType : int32_t { Nothing, LookAtCamera };

    Ref<Image> progressImage;
    Reference_Float progressTime;
    LookingType selectLookAt = LookingType::Nothing;
    Reference_Float delayTime;
    ResponseList triggerEvents;
    float ActiveTime = 0;
    bool isEnableTimer = false;
    Ref<Camera> mainCamera;

    void onActivate() override;
    void onFrame() override;

    void OnTriggerEnableProgressbarTimer();

    static void reflect(TypeBuilder<UI_AddProgressbarTimer>& type);

private:
    void TriggerEvents();
};

} // namespace seaside::kit
