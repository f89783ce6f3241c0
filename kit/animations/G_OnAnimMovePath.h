// Moves a target's local position along a smooth curve through the children of a path object, at
// an even speed from the second point to the second-to-last, with the animations' ease selection.
#pragma once

#include "platform/core/component.h"
#include "platform/services/ease.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_OnAnimMovePath : public Component {
public:
    enum class eventType : int32_t { Nothing, OnActivate, OnCreate, OnFirstFrame, OnTrigger };
    static constexpr int32_t kEventTypeCount = static_cast<int32_t>(eventType::OnTrigger) + 1;

    AnimEaseType selectAnimType = AnimEaseType::notUsed;
    eventType selectTriggerEvent = eventType::Nothing;
    Ref<SceneObject> target;
    Ref<SceneObject> startPositionObject;
    Ref<SceneObject> pathObject;
    int32_t loopCount = 1;
    float animTransitionTime = 1.0f;
    float animDelayTime = 0;
    std::vector<Vector3> paths;

    void onCreate() override;
    void onActivate() override;
    void onFirstFrame() override;

    void OnTriggerTargetAnim();

    static void reflect(TypeBuilder<G_OnAnimMovePath>& type);

private:
    void buildPath();
    void TriggerMove();
};

} // namespace seaside::kit
