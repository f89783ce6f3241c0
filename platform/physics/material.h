// Surface settings of colliders: friction and bounciness, shared by every collider that names
// the asset. Values are read at each contact, so changing them takes effect at the next step.
#pragma once

#include "platform/core/asset.h"

namespace seaside {

class PhysicsMaterial : public DataAsset {
public:
    // Friction while the surfaces slide over each other, 0 (ice) upwards.
    float dynamicFriction = 0.6f;
    // Friction while they stick (at a sliding speed below 1 cm/s).
    float staticFriction = 0.6f;
    // 0: no bounce; 1: bounces back at the speed it came in.
    float bounciness = 0;

    static void reflect(TypeBuilder<PhysicsMaterial>& type);
};

} // namespace seaside
