// Plays a haptic effect of a chosen kind through the haptics package or through the haptic
// plugin; activation always switches it to the package.
#pragma once

#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetVibration : public Component {
public:
    enum class HapticEngine : int32_t { Nothing, PluginFeedback, PackageHaptic };
    enum class ImpactType : int32_t {
        Nothing,
        TriggerDefault,
        TriggerFailure,
        TriggerSuccess,
        TriggerVibrate,
        TriggerWarning,
        TriggerSelection,
        TriggerLightImpact,
        TriggerMediumImpact,
        TriggerHeavyImpact
    };

    HapticEngine selectHapticEngine = HapticEngine::Nothing;
    ImpactType selectImpactType = ImpactType::Nothing;

    void onActivate() override;

    void OnTriggerPlayVibration();

    static void reflect(TypeBuilder<G_AddSetVibration>& type);
};

} // namespace seaside::kit
