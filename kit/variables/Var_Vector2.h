// A shared 2D vector: a data asset holding (x, y) (new assets are named V2_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"
#include "platform/core/math.h"

namespace seaside::kit {

class Var_Vector2 : public DataAsset {
public:
    Vector2 Value;

    static void reflect(TypeBuilder<Var_Vector2>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_Vector2.
using Reference_Vector2 = Reference<Vector2, Var_Vector2>;

} // namespace seaside::kit
