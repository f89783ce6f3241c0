// Brings a target's local scale to a given value with a tween, on activation or through its
// entry point, and stops that tween alone, by the id of the latest one it started.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/services/ease.h"

#include <cstdint>

namespace seaside::kit {

class G_AddAnimationScale : public Component {
public:
    enum class eventType : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;

    eventType selectTriggerEvent = eventType::Nothing;
    AnimEaseType selectAnimType = AnimEaseType::notUsed;
    Ref<SceneObject> target;
    Reference_Vector3 targetScale;
    int32_t loopCount = 1;
    float animTransitionTime = 1.0f;
    float animDelayTime = 0;
    int32_t tweenID = 0;

    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerPlayAnimation();
    void OnTriggerStopAnimation();

    static void reflect(TypeBuilder<G_AddAnimationScale>& type);

private:
    void TriggerMove();
};

} // namespace seaside::kit
