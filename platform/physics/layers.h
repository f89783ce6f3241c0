// The layer mask that queries of the 3D and the 2D world take when given none.
#pragma once

#include "platform/reflect/reflect.h"

namespace seaside {

constexpr LayerMask kAllLayers{0xFFFFFFFFu};

} // namespace seaside
