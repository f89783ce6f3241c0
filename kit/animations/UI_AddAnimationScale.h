// Scales an interface element from a start scale to that scale times a factor with a tween, on
// activation or once through its entry point until stopped; the stop cancels its latest tween.
#pragma once

#include "kit/variables/Var_Float.h"
#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/services/ease.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddAnimationScale : public Component {
public:
    enum class eventType : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;

    AnimEaseType selectAnimType = AnimEaseType::notUsed;
    eventType selectTriggerEvent = eventType::Nothing;
    Ref<SceneObject> target;
    Reference_Vector3 startLocalScale;
    Reference_Float targetScale; // factor on startLocalScale
    int32_t loopCount = 1;
    float animTransitionTime = 1.0f;
    float animDelayTime = 0;
    bool isPlayingAnim = false;
    Ref<RectTransform> rectTransform;
    int32_t tween_ID = 0;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerPlayAnimation();
    void OnTriggerStopAnimation();

    static void reflect(TypeBuilder<UI_AddAnimationScale>& type);

private:
    void TriggerScale();
};

} // namespace seaside::kit
