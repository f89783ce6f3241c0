// Fires a named trigger parameter of the animation state machine on a target object, through its
// entry point.
#pragma once

#include "kit/variables/Var_String.h"
#include "platform/core/component.h"
#include "platform/services/animator.h"

namespace seaside::kit {

class UI_AddAnimationTrigger : public Component {
public:
    Ref<SceneObject> target;
    Reference_String triggerName;
    Ref<Animator> animator;

    void onCreate() override;

    void OnTriggerTargetAnimation();

    static void reflect(TypeBuilder<UI_AddAnimationTrigger>& type);
};

} // namespace seaside::kit
