// Scrolls a 2D background layer with a share of the camera's movement and steps it ahead by two
// of its widths when the camera leaves it behind, so two copies of a layer tile without end.
#pragma once

#include "kit/variables/Var_Float.h"
#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetParallax_2D : public Component {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> mainCam;
    Reference_Float parallaxEffect;
    float startPosition = 0;
    float targetLength = 0;

    void onCreate() override;
    void onFrame() override;

    static void reflect(TypeBuilder<G_AddSetParallax_2D>& type);
};

} // namespace seaside::kit
