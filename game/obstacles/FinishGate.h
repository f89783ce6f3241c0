// The finish line: the car passing it ends the level, once.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class FinishGate : public Component {
public:
    Ref<SceneObject> finish_VFX;

    void onVolumeEnter(const VolumeEvent& event) override;

    static void reflect(TypeBuilder<FinishGate>& type);
};

} // namespace seaside::game
