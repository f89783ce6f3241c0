/*
 * Tests the mask's 32 bits from the lowest up; a mask of binary 101 gives layers 0 and 2.
 */
#include "kit/physics/layer_filter.h"

namespace seaside::kit {

std::vector<int32_t> selectedLayerList(LayerMask mask) {
    std::vector<int32_t> layers;
    for (int32_t layer = 0; layer < 32; ++layer)
        if ((mask.bits | (1u << layer)) == mask.bits) layers.push_back(layer);
    return layers;
}

} // namespace seaside::kit
