// A plain follower: each frame eases its object toward the target's position plus `offset`,
// covering `smoothSpeed` of the remaining way (per frame, not per second).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class CameraFollow : public Component {
public:
    Ref<SceneObject> target;  // the object whose transform is followed
    float smoothSpeed = 0.125f;
    Vector3 offset{0.0f, 3.0f, -6.0f};

    void onFrame() override;

    static void reflect(TypeBuilder<CameraFollow>& type);
};

} // namespace seaside::game
