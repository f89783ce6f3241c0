// Loads the scene of a given build index at the chosen trigger moments, once in its life; past the
// last scene of the build it restarts from a chosen scene and counts the completed pass.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddSetLoadScene : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnDeactivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;
    enum class SceneMode : int32_t { Nothing, Single, Additive };
    static constexpr int32_t kSceneModeCount = static_cast<int32_t>(SceneMode::Additive) + 1;

    TimerEvent selectTriggerEvent{};  // a mask: bit i selects the member of value i
    SceneMode selectSceneMode = SceneMode::Nothing;
    float delayTime = 0.1f;
    Reference_Integer scene_ID;         // build index of the scene to load
    Reference_Integer restartScene_ID;  // build index to restart from after the last scene
    int32_t sceneBuildCount = 0;        // scenes in the build, taken on creation
    bool isSceneloadAlreadyTriggered = false;
    std::vector<int32_t> selectedEnums;

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerLoadSceneByID();

    static void reflect(TypeBuilder<G_AddSetLoadScene>& type);

private:
    void TriggerLoadScene();
    void restartLevels();
};

} // namespace seaside::kit
