// A group of waiting girls: shown when the car comes near, removed once the car has passed.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class GirlsTrigger : public Component {
public:
    Ref<SceneObject> _root;   // the whole group, this trigger included
    Ref<SceneObject> _girls;  // the waiting girls

    void onCreate() override;
    void onVolumeEnter(const VolumeEvent& event) override;
    void onVolumeExit(const VolumeEvent& event) override;

    static void reflect(TypeBuilder<GirlsTrigger>& type);
};

} // namespace seaside::game
