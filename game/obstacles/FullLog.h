// A single log lying on the track: the car knocks it spinning away.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace seaside {
class Collider;
}

namespace seaside::game {

class FullLog : public Component {
public:
    Ref<SceneObject> logBody;
    Ref<Collider> bodyCollider;
    Vector3 hitVelocity;
    float mass = 1;

    void onActivate() override;
    void onVolumeEnter(const VolumeEvent& event) override;

    static void reflect(TypeBuilder<FullLog>& type);
};

} // namespace seaside::game
