// A single log lying on the track: the car knocks it spinning away.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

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
