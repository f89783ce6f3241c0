// NavMeshObstacle: a box that carves a hole in the navigation mesh where it stands. Its object
// (and what is under it) never counts as static geometry; when it has moved or turned past its
// threshold, the tiles it left and the tiles it reached are rebuilt at the next navigation update.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace seaside {

class NavMeshObstacle final : public Component {
public:
    // In the object's local space, scaled with it.
    Vector3 center;
    Vector3 size = Vector3::one();
    // How far (metres) a corner of its outline moves before the hole follows.
    float moveThreshold = 0.1f;

    void onActivate() override;
    void onDeactivate() override;

    static void reflect(TypeBuilder<NavMeshObstacle>& type);

};

} // namespace seaside
