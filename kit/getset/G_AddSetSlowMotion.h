// Slow motion: its entry point drops the game's time scale and shortens the physics step; while
// active it raises the time scale each real second and clamps it, so it owns the time scale.
#pragma once

#include "platform/core/component.h"

namespace seaside::kit {

class G_AddSetSlowMotion : public Component {
public:
    float startScale = 1;         // starts only while the time scale is at least this
    float slowdownSmooth = 0.05f; // the time scale set when it starts
    float slowdownLength = 2;     // real seconds the time scale needs to climb by 1
    float minTimeScale = 0;
    float maxTimeScale = 1;

    void onFrame() override;

    void OnTrigerEnableSlowMotion();

    static void reflect(TypeBuilder<G_AddSetSlowMotion>& type);
};

} // namespace seaside::kit
