// Layer selection of the collision filters: the editor layer mask turned, on creation, into the
// ascending list of the layers it selects.
#pragma once

#include "platform/reflect/reflect.h"

#include <cstdint>
#include <vector>

namespace seaside::kit {

// Every layer 0..31 whose bit is set in the mask (bit 31 included), ascending, no duplicates.
std::vector<int32_t> selectedLayerList(LayerMask mask);

} // namespace seaside::kit
