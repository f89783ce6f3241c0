// One row of the crowd: eases towards its leader's position plus an offset, x and y by its
// smoothing and z by half the remaining way, every frame.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace seaside::game {

class FollowContainer : public Component {
public:
    Ref<SceneObject> target;  // the leader
    float smoothSpeed = 0;
    Vector3 offset;
    Vector3 desiredPosition;

    void onFrame() override;

    static void reflect(TypeBuilder<FollowContainer>& type);
};

} // namespace seaside::game
