// Freezes the rotation of a target's 2D rigid body on creation, replacing its constraints by the
// rotation freeze alone.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddFreezeRotation_2D : public Component {
public:
    Ref<SceneObject> target;

    void onCreate() override;

    static void reflect(TypeBuilder<G_AddFreezeRotation_2D>& type);
};

} // namespace seaside::kit
