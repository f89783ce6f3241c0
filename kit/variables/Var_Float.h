// A shared number: a data asset holding one 32-bit float (new assets are named F_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"

namespace seaside::kit {

class Var_Float : public DataAsset {
public:
    float Value = 0;

    static void reflect(TypeBuilder<Var_Float>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_Float.
using Reference_Float = Reference<float, Var_Float>;

} // namespace seaside::kit
