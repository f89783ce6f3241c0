// Slides an interface element from an anchored start position to an anchored end position with a
// tween, on activation or through its entry point; it plays once, with an ease list of its own.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace seaside::kit {

class UI_AddAnimationMoveLinear : public Component {
public:
    enum class eventType : int32_t { Nothing, OnActivate, OnTrigger };
    // Scenes store the selection by number, in this order of its own.
    enum class animType : int32_t {
        Nothing,
        EaseInBack,
        EaseOutBack,
        EaseInOutBack,
        EaseInBounce,
        EaseOutBounce,
        EaseInOutBounce,
        EaseInCirc,
        EaseOutCirc,
        EaseInOutCirc,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic,
        EaseInElastic,
        EaseOutElastic,
        EaseInOutElastic,
        EaseInExpo,
        EaseOutExpo,
        EaseInOutExpo,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInQuart,
        EaseOutQuart,
        EaseInOutQuart,
        EaseInQuint,
        EaseOutQuint,
        EaseInOutQuint,
        EaseInSine,
        EaseOutSine,
        EaseInOutSine,
        EaseLinear,
        EasePunch,
        EaseShake,
        EaseSpring,
    };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;
    static constexpr int32_t kAnimTypeCount = static_cast<int32_t>(animType::EaseSpring) + 1;

    eventType selectTriggerEvent = eventType::Nothing;
    animType selectAnimType = animType::Nothing;
    Ref<SceneObject> target;
    float animDelayTime = 0;
    Reference_Vector3 startPosition;
    Reference_Vector3 endPosition;
    float animTransitionTime = 1.0f;
    Ref<RectTransform> rectTransform;

    void onActivate() override;

    void OnTriggerPlayAnim();
    void OnTriggerStopAnimation();

    static void reflect(TypeBuilder<UI_AddAnimationMoveLinear>& type);

private:
    void TriggerMove();
};

} // namespace seaside::kit
