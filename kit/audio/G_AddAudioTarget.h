// Plays one sound object by activating it at a chosen moment, and silences it again on request or
// after a lifetime; a shared boolean mutes every play and stop while it reads false.
#pragma once

#include "kit/variables/Var_Boolean.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddAudioTarget : public Component {
public:
    enum class PlayEventType : int32_t { Nothing, PlayOnActivate, PlayOnDeactivate, PlayOnTrigger };
    enum class StopEventType : int32_t { Nothing, StopAuto, StopOnTrigger };
    static constexpr int32_t kPlayEventTypeCount = static_cast<int32_t>(PlayEventType::PlayOnTrigger) + 1;
    static constexpr int32_t kStopEventTypeCount = static_cast<int32_t>(StopEventType::StopOnTrigger) + 1;

    Reference_Boolean isEnableAudioPlayMode;
    PlayEventType selectPlayEvent = PlayEventType::Nothing;
    Ref<SceneObject> target;
    float playDelayTime = 0.1f;
    StopEventType selectStopEvent = StopEventType::Nothing;
    float audioLifeTime = 0.1f;

    G_AddAudioTarget();

    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

    void OnTriggerPlayAudio();
    void OnTriggerStopAudio();
    void OnTriggerEnableAudioPlayMode();
    void OnTriggerDisableAudioPlayMode();

    static void reflect(TypeBuilder<G_AddAudioTarget>& type);

private:
    void playAt(PlayEventType moment);
    void TriggerPlayAudio();
    void TriggerStopAudio();
};

} // namespace seaside::kit
