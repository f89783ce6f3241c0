// A parked car on the track: the player's car bursts it once, gets a forward shove, and a few of
// its tyres fly off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

#include <vector>

namespace seaside::game {

class PlayerController;

class SmeshCar : public Component {
public:
    Ref<SceneObject> carBodyNormal;
    Ref<SceneObject> carBodySmeshed;
    Ref<SceneObject> smeshParticle;
    std::vector<Ref<SceneObject>> carTires;
    bool isDestroyed = false;
    Ref<PlayerController> playerController;

    void onActivate() override;
    void onVolumeEnter(const VolumeEvent& event) override;

    static void reflect(TypeBuilder<SmeshCar>& type);

private:
    void throwTire(SceneObject& tire);
};

} // namespace seaside::game
