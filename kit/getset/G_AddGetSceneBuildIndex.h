// Reads the build index of the active scene into an integer reference, on activation or when its
// entry point is called, as its single chosen moment says.
#pragma once

#include "kit/variables/Var_Integer.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddGetSceneBuildIndex : public Component {
public:
    enum class TimerEvent : int32_t { Nothing, OnActivate, OnTrigger };
    static constexpr int32_t kTimerEventCount = static_cast<int32_t>(TimerEvent::OnTrigger) + 1;

    TimerEvent selectTriggerEvent = TimerEvent::Nothing;  // a single choice, not a mask
    Reference_Integer sceneIndex;

    void onActivate() override;

    void OnTriggerGetCurrentSceneIndex();

    static void reflect(TypeBuilder<G_AddGetSceneBuildIndex>& type);

private:
    void writeActiveSceneIndex();
};

} // namespace seaside::kit
