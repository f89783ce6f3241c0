// Plays the sound objects of a list one after another, one per request, by activating them; a
// shared boolean mutes every play and stop while it reads false.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

class G_AddAudioCycle : public Component {
public:
    enum class PlayEventType : int32_t { Nothing, PlayOnTrigger };
    enum class StopEventType : int32_t { Nothing, StopAuto, StopOnTrigger };
    static constexpr int32_t kPlayEventTypeCount = static_cast<int32_t>(PlayEventType::PlayOnTrigger) + 1;
    static constexpr int32_t kStopEventTypeCount = static_cast<int32_t>(StopEventType::StopOnTrigger) + 1;

    Reference_Boolean isEnableAudioPlayMode;
    PlayEventType selectPlayEvent = PlayEventType::Nothing;
    std::vector<Ref<SceneObject>> targetList;
    float playDelayTime = 0.1f;
    StopEventType selectStopEvent = StopEventType::Nothing;
    float audioLifeTime = 0.1f;
    int32_t counter = 0;

    G_AddAudioCycle();

    void onCreate() override;
    void onActivate() override;

    void OnTriggerPlayAudio();
    void OnTriggerStopAudio();
    void OnTriggerEnableAudioPlayMode();
    void OnTriggerDisableAudioPlayMode();

    static void reflect(TypeBuilder<G_AddAudioCycle>& type);

private:
    void silenceAll();
    void TriggerPlayAudio();
    void TriggerStopAudio();
};

} // namespace seaside::kit
