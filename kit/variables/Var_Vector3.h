// A shared 3D vector: a data asset holding (x, y, z) (new assets are named V3_...).
// Shared by every scene that holds the asset; components read and write `Value` directly.
#pragma once

#include "platform/core/asset.h"
#include "platform/reflect/reference.h"
#include "platform/core/math.h"

namespace seaside::kit {

class Var_Vector3 : public DataAsset {
public:
    Vector3 Value;

    static void reflect(TypeBuilder<Var_Vector3>& type);
};

// A setting that is either its owner's own constant or the shared value of a Var_Vector3.
using Reference_Vector3 = Reference<Vector3, Var_Vector3>;

} // namespace seaside::kit
