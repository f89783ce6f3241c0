// Carries a target's local or world position from a start point to an end point with a tween,
// on activation or through its entry point; the points may be copied from other objects first.
#pragma once

#include "kit/variables/Var_Vector3.h"
#include "platform/core/component.h"
#include "platform/services/ease.h"

#include <cstdint>

namespace seaside::kit {

class G_AddAnimationMoveLinear : public Component {
public:
    enum class eventType : int32_t { Nothing, OnActivate, OnTrigger };
    enum class spaceType : int32_t { Nothing, MoveLocal, MoveGlobal };
    enum class StartInputType : int32_t { Nothing, InputValue, InputObject };
    enum class EndInputType : int32_t { Nothing, InputValue, InputObject };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;
    static constexpr int32_t kSpaceTypeCount = static_cast<int32_t>(spaceType::MoveGlobal) + 1;
    static constexpr int32_t kInputTypeCount = static_cast<int32_t>(StartInputType::InputObject) + 1;

    eventType selectTriggerEvent = eventType::Nothing;
    AnimEaseType selectAnimType = AnimEaseType::notUsed;
    spaceType selectMoveSpace = spaceType::Nothing;
    Ref<SceneObject> target;
    StartInputType selectStartInputType = StartInputType::Nothing;
    Ref<SceneObject> startPositionObject;
    EndInputType selectEndInputType = EndInputType::Nothing;
    Ref<SceneObject> endPositionObject;
    Reference_Vector3 startPosition;
    Reference_Vector3 endPosition;
    int32_t loopCount = 1;
    float animTransitionTime = 1.0f;
    float animDelayTime = 0;

    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerPlayAnimation();
    void OnTriggerStopAnimation();

    static void reflect(TypeBuilder<G_AddAnimationMoveLinear>& type);

private:
    void OnTriggerGetCurrentPosition();
    void TriggerMove();
};

} // namespace seaside::kit
