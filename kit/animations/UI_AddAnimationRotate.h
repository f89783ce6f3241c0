// Turns an interface element about its own z axis by a given angle, relative to where it stands
// when the turn begins, with a tween started through its entry point.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"
#include "platform/services/ease.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddAnimationRotate : public Component {
public:
    enum class eventType : int32_t { Nothing, OnTrigger };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;

    AnimEaseType selectAnimType = AnimEaseType::notUsed;
    eventType selectTriggerEvent = eventType::Nothing;
    Ref<SceneObject> target;
    Reference_Float targetRotation; // degrees
    int32_t loopCount = 1;
    float animTransitionTime = 1.0f;
    float animDelayTime = 0;

    void onDeactivate() override;

    void OnTriggerPlayAnimation();
    void OnTriggerStopAnimation();

    static void reflect(TypeBuilder<UI_AddAnimationRotate>& type);

private:
    void TriggerMove();
};

} // namespace seaside::kit
