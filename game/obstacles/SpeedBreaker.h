// A bump across the road: places its dust effect under the car as it drives over.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class SpeedBreaker : public Component {
public:
    Ref<SceneObject> scaledownParticle;

    void onActivate() override;
    void onVolumeEnter(const VolumeEvent& event) override;

    static void reflect(TypeBuilder<SpeedBreaker>& type);
};

} // namespace seaside::game
