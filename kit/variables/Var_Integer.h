// A shared integer: a data asset holding one 32-bit signed integer (new assets are named I_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"

#include <cstdint>

namespace seaside::kit {

class Var_Integer : public DataAsset {
public:
    int32_t Value = 0;

    static void reflect(TypeBuilder<Var_Integer>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_Integer.
using Reference_Integer = Reference<int32_t, Var_Integer>;

} // namespace seaside::kit
