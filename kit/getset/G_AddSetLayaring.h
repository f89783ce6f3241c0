// Puts its own scene object on a layer when it is created: the highest layer of its mask, or
// layer 31 when the mask is empty.
#pragma once

#include "platform/core/component.h"

#include <cstdint>

namespace seaside::kit {

class G_AddSetLayaring : public Component {
public:
    LayerMask selectLayer;

    void onCreate() override;

    // The highest layer set in the mask's integer value; 31 for 0 or a negative value.
    static int32_t GetSelectedLayerIndex(int32_t mask);

    static void reflect(TypeBuilder<G_AddSetLayaring>& type);
};

} // namespace seaside::kit
