// Rocks a scene object back and forth about one of its own axes each frame, swinging with the
// cosine of the seconds since the scene was loaded.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetRotationRepeat : public Component {
public:
    enum class RotatoinDirection : int32_t { Nothing, DirectionX, DirectionY, DirectionZ };

    Ref<SceneObject> target;
    Reference_Float rotationSmooth;
    RotatoinDirection selectRotatoinDirection = RotatoinDirection::Nothing;

    void onFrame() override;

    static void reflect(TypeBuilder<G_AddSetRotationRepeat>& type);
};

} // namespace seaside::kit
