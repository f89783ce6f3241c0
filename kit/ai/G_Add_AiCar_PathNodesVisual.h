// Shows a path's waypoints while the game runs: a line through them and a small ring at each,
// drawn over the scene while `isDrawGizmos` is set.
#pragma once

#include "platform/core/component.h"

#include <vector>

namespace seaside::kit {

class G_Add_AiCar_PathNodesVisual : public Component {
public:
    Color lineColor;
    float nodeRadius = 0.5f;
    bool isClosePath = false;
    bool isDrawGizmos = true;
    std::vector<Ref<SceneObject>> nodes;

    void onDraw() override;

    static void reflect(TypeBuilder<G_Add_AiCar_PathNodesVisual>& type);
};

} // namespace seaside::kit
